#include "catalogue/win/windows_restore_disk.hpp"

#include <windows.h>

#include "catalogue/win/delete_folder.hpp"
#include "win/shell_delete.hpp"

namespace brv::catalogue {

void WindowsRestoreDisk::DeleteFolder(const std::wstring& folder) { catalogue::DeleteFolder(folder); }

bool WindowsRestoreDisk::CreateFreshFolder(const std::wstring& folder) {
  // Fails on any name that is taken, links included, so nothing prepared by others is used.
  return ::CreateDirectoryW(folder.c_str(), nullptr) != 0;
}

bool WindowsRestoreDisk::Rename(const std::wstring& from, const std::wstring& to) {
  return ::MoveFileExW(from.c_str(), to.c_str(), 0) != 0;
}

bool WindowsRestoreDisk::MoveToRecycleBin(const std::wstring& path) {
  // Previous folders can be gigabytes: the shell shows its progress meanwhile.
  return win::ShellDeleteFolder(path, win::Deletion::ToRecycleBin, win::Progress::Shown, ::GetActiveWindow());
}

std::wstring WindowsRestoreDisk::VolumeOf(const std::wstring& existingPath) {
  wchar_t volume[MAX_PATH + 1];
  if (!::GetVolumePathNameW(existingPath.c_str(), volume, MAX_PATH + 1)) return existingPath;
  return volume;
}

}  // namespace brv::catalogue
