#include "win/shell_delete.hpp"

#include <windows.h>
#include <shellapi.h>

namespace brv::win {

WinResult<> ShellDeleteFolder(const std::wstring& folder, Deletion how, Progress progress, void* owner) {
  // The shell takes a list of paths, each ended by a NUL and the list by a second one.
  std::wstring from = folder;
  from.append(2, L'\0');
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.hwnd = static_cast<HWND>(owner);
  operation.fFlags = FOF_NOCONFIRMATION | (progress == Progress::Silent ? FOF_SILENT : FOF_SIMPLEPROGRESS);
  if (how == Deletion::ToRecycleBin) operation.fFlags |= FOF_ALLOWUNDO | FOF_NOERRORUI;
  // The shell's codes are mostly the system's; a few older ones only say which step failed.
  if (const int result = ::SHFileOperationW(&operation); result != 0)
    return WinError(L"Deleting " + folder, static_cast<DWORD>(result));
  return {};
}

}  // namespace brv::win
