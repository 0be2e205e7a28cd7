#include "restore/win/windows_restore_disk.hpp"

#include <windows.h>

#include "restore/created_folder_access.hpp"
#include "catalogue/win/delete_folder.hpp"
#include "win/environment.hpp"
#include "win/folder_access.hpp"
#include "win/recycle_bin.hpp"
#include "win/shell_delete.hpp"

namespace brv::catalogue {

void WindowsRestoreDisk::DeleteFolder(const std::wstring& folder) { catalogue::DeleteFolder(folder); }

bool WindowsRestoreDisk::VolumeReachable(const std::wstring& volumeRoot) {
  // An empty card reader or disk drive answers without asking the user to insert a disk.
  DWORD previousMode = 0;
  const bool quiet = ::SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previousMode);
  const DWORD attributes = ::GetFileAttributesW(volumeRoot.c_str());
  if (quiet) ::SetThreadErrorMode(previousMode, nullptr);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WindowsRestoreDisk::CreateFreshFolder(const std::wstring& folder) {
  // Fails on any name that is taken, links included, so nothing prepared by others is used; and
  // no unelevated process can plant a link inside while the archive is unpacked into it.
  return static_cast<bool>(win::CreatePrivateFolder(folder));
}

bool WindowsRestoreDisk::TakeAccessOfPlace(const std::wstring& path, const std::wstring& like) {
  return static_cast<bool>(win::TakeAccessOfPlace(path, like));
}

bool WindowsRestoreDisk::GiveCreatedFolderToUser(const std::wstring& folder) {
  if (AccessForCreatedFolder(folder, win::GetEnvVar(L"USERPROFILE")) == CreatedFolderAccess::Inherited) return true;
  return win::LetDesktopUserModify(folder);
}

bool WindowsRestoreDisk::IsLink(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool WindowsRestoreDisk::Rename(const std::wstring& from, const std::wstring& to) {
  return ::MoveFileExW(from.c_str(), to.c_str(), 0) != 0;
}

bool WindowsRestoreDisk::MoveToRecycleBin(const std::wstring& path) {
  // Where the bin cannot keep it, the previous content stays beside the target and is named.
  return win::RecycleOrKeep(path);
}

std::wstring WindowsRestoreDisk::VolumeOf(const std::wstring& existingPath) {
  wchar_t volume[MAX_PATH + 1];
  if (!::GetVolumePathNameW(existingPath.c_str(), volume, MAX_PATH + 1)) return existingPath;
  return volume;
}

}  // namespace brv::catalogue
