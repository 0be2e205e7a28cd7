#pragma once
// Text conversions at the edges that file formats fix: the settings and language files and
// ZIP names use the system's ANSI and OEM code pages; inside, the program works in std::wstring.
// On Windows these are the system's code pages; elsewhere Windows-1252 and 437 stand in for them.
#include <string>
#include <string_view>

namespace brv {

// Converts to the ANSI code page. `lossless` (optional) tells whether the text survives the
// round trip back to Unicode unchanged; characters without a mapping become '?'.
std::string WideToAnsi(std::wstring_view text, bool* lossless = nullptr);
std::wstring AnsiToWide(std::string_view bytes);

// Windows-1252 whatever the system's code pages, for formats that fix it.
std::string WideToWindows1252(std::wstring_view text, bool* lossless = nullptr);
std::wstring Windows1252ToWide(std::string_view bytes);

// ANSI <-> OEM bytes, as CharToOemBuffA and OemToCharBuffA do on Windows.
std::string AnsiToOem(std::string_view ansi);
std::string OemToAnsi(std::string_view oem);

std::string WideToUtf8(std::wstring_view text);
// Invalid sequences become U+FFFD; `valid` (optional) tells whether the input was valid UTF-8.
std::wstring Utf8ToWide(std::string_view bytes, bool* valid = nullptr);
bool IsValidUtf8(std::string_view bytes);

// UTF-16 code units, for formats that store them (ZIP's Unicode name field, UTF-16 INI files).
std::u16string WideToUtf16(std::wstring_view text);
std::wstring Utf16ToWide(std::u16string_view units);

// Native file-system paths: the wide path itself on Windows, UTF-8 elsewhere.
#ifdef _WIN32
inline const std::wstring& NativePath(const std::wstring& path) { return path; }
#else
inline std::string NativePath(const std::wstring& path) { return WideToUtf8(path); }
#endif

}  // namespace brv
