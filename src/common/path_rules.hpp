#pragma once
// The rules of Windows paths in one place: separators, case, roots, "same or inside". Every
// part of the program that compares folders asks here, so they all give the same answer.
#include <optional>
#include <string>

namespace brv {

// Case folded, "/" as "\", no trailing separator, and each name without the trailing dots
// and blanks that the system drops when it opens a path. Two paths that the system takes for
// the same folder compare equal this way (short 8.3 names aside).
std::wstring ComparablePath(const std::wstring& path);

// True when `inner` is `outer` or lies below it.
bool IsSameOrInside(const std::wstring& inner, const std::wstring& outer);

// A complete path: "X:\..." or "\\server\share\...", without "." or ".." names and without
// the device forms "\\?\" and "\\.\", so that it names one folder wherever it is read. Where
// the system is not Windows, "/..." too.
bool IsFullPath(const std::wstring& path);

// Whether a name of the path is one the system takes for a device wherever it stands, such
// as "NUL", "con.txt" or "COM1 ": such a path opens no folder.
bool NamesDevice(const std::wstring& path);

// The length of the root: 3 for "C:\", the "\\server\share\" part of a share path, 1 for a
// leading separator, 2 for "C:" alone; 0 for a relative path.
size_t RootLength(const std::wstring& path);

// A drive or share root itself ("C:\", "\\server\share").
bool IsRoot(const std::wstring& path);

// The parent folder of a path without its trailing backslash; empty for a drive or share root.
std::wstring ParentFolder(const std::wstring& folder);

// `path` with its leading folder `from` replaced by `to`, when `path` is `from` or lies inside
// it, compared as the system compares names (case, either separator, whole names only). The rest
// keeps its own spelling and trailing separator. Nothing for other paths, for a relative or
// root `from`, and for names the system cannot compare this way (8.3 short names, %VARIABLES%).
std::optional<std::wstring> ReplaceLeadingFolder(const std::wstring& path, const std::wstring& from,
                                                 const std::wstring& to);

}  // namespace brv
