/*
 * Wraps single Windows calls as plain answers, mostly with a fallback value where the system gives
 * none, and lowers the process priority for a scope.
 */
#include "win/system.hpp"

#include <windows.h>


#include "win/win_error.hpp"

namespace brv::win {

bool FileExists(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FolderExists(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test a
  // missing path would pass as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void ProcessPendingMessages() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Leave the quit request for the main loop, which is the one that has to end.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      // Going on would fetch the reposted WM_QUIT again, without end.
      return;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

std::wstring SystemFolder() {
  wchar_t buffer[MAX_PATH];
  const UINT length = ::GetSystemDirectoryW(buffer, MAX_PATH);
  // For a buffer that is too small the call returns the size needed, so MAX_PATH or more also
  // means failure.
  if (length == 0 || length >= MAX_PATH) ThrowLastError(L"Finding the system folder");
  return std::wstring(buffer, length);
}

wchar_t LocaleTimeSeparator() {
  wchar_t separator[8] = L":";
  if (!::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STIME, separator, 8)) return L':';
  return separator[0] ? separator[0] : L':';
}

BelowNormalPriority::BelowNormalPriority() : previous_(::GetPriorityClass(::GetCurrentProcess())) {
  ::SetPriorityClass(::GetCurrentProcess(), BELOW_NORMAL_PRIORITY_CLASS);
}

BelowNormalPriority::~BelowNormalPriority() {
  // Zero means the earlier class could not be read; the process then keeps its lowered priority.
  if (previous_ != 0) ::SetPriorityClass(::GetCurrentProcess(), previous_);
}

}  // namespace brv::win
