/*
 * Hands the folder to the shell's delete in its recycle-bin mode.
 */
#include "backup/win/recycle_folder.hpp"

#include "win/shell_delete.hpp"

namespace brv::backup {

bool MoveFolderToRecycleBin(const std::wstring& folder) { return win::ShellDeleteFolder(folder, win::Deletion::ToRecycleBin); }

}  // namespace brv::backup
