#include "win/shell_delete.hpp"

#include <windows.h>
#include <shellapi.h>

namespace brv::win {

bool ShellDeleteFolder(const std::wstring& folder, Deletion how) {
  // The shell takes a list of paths, each ended by a NUL and the list by a second one.
  std::wstring from = folder;
  from.append(2, L'\0');
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
  if (how == Deletion::ToRecycleBin) operation.fFlags |= FOF_ALLOWUNDO | FOF_NOERRORUI;
  return ::SHFileOperationW(&operation) == 0;
}

}  // namespace brv::win
