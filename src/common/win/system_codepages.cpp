// The ANSI and OEM code pages of the running system.
#include "common/codepage.hpp"

#include <windows.h>
// winuser.h maps these two names to CharToOemA/OemToCharA; ours are functions of their own.
#undef AnsiToOem
#undef OemToAnsi

namespace brv {

std::string WideToAnsi(std::wstring_view text, bool* lossless) {
  if (text.empty()) {
    if (lossless) *lossless = true;
    return {};
  }
  // The first call measures, the second fills. The explicit length leaves out a terminator and
  // converts embedded zeros too; the system refuses a length of 0, hence the early return.
  int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  // With flags 0 the system may choose a similar character for a missing one, which only the way
  // back reveals. A failed conversion leaves `out` empty and so counts as lossy.
  if (lossless) *lossless = AnsiToWide(out) == text;
  return out;
}

std::wstring AnsiToWide(std::string_view bytes) {
  if (bytes.empty()) return {};
  int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

std::string AnsiToOem(std::string_view ansi) {
  std::string out(ansi);
  // Converts in place: the ANSI form of this call allows one buffer for both sides.
  if (!out.empty()) CharToOemBuffA(out.c_str(), out.data(), static_cast<DWORD>(out.size()));
  return out;
}

std::string OemToAnsi(std::string_view oem) {
  std::string out(oem);
  if (!out.empty()) OemToCharBuffA(out.c_str(), out.data(), static_cast<DWORD>(out.size()));
  return out;
}

}  // namespace brv
