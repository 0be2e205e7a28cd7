#include "catalogue/win/delete_folder.hpp"

#include <windows.h>
#include <shellapi.h>

namespace brv::catalogue {

bool DeleteFolder(const std::wstring& folder) {
  // The shell takes a list of paths, each ended by a NUL and the list by a second one.
  std::wstring from = folder;
  from.append(2, L'\0');
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
  return ::SHFileOperationW(&operation) == 0;
}

}  // namespace brv::catalogue
