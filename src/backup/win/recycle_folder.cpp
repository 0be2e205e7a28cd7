#include "backup/win/recycle_folder.hpp"

#include "win/shell_delete.hpp"

namespace brv::backup {

bool MoveFolderToRecycleBin(const std::wstring& folder) {
  return static_cast<bool>(win::ShellDeleteFolder(folder, win::Deletion::ToRecycleBin));
}

}  // namespace brv::backup
