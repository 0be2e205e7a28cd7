/*
 * Passes the folder to the shell helper for permanent deletion and returns its result.
 */
#include "catalogue/win/delete_folder.hpp"

#include "win/shell_delete.hpp"

namespace brv::catalogue {

bool DeleteFolder(const std::wstring& folder) {
  return static_cast<bool>(win::ShellDeleteFolder(folder, win::Deletion::ForGood));
}

}  // namespace brv::catalogue
