#include "backup/win/recycle_folder.hpp"

#include <windows.h>
#include <shellapi.h>

namespace brv::backup {

bool MoveFolderToRecycleBin(const std::wstring& folder) {
  std::wstring from = folder;
  from.append(2, L'\0');
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_ALLOWUNDO | FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
  return ::SHFileOperationW(&operation) == 0;
}

}  // namespace brv::backup
