#pragma once
// The catalogue's and the restore's disk on Windows: renames that never replace, staging folders
// only administrators can write, the shell's deletion for good and its recycle bin, and volumes by
// their mount point.
#include "restore/file_system_disk.hpp"

namespace brv::catalogue {

class WindowsRestoreDisk : public FileSystemDisk {
 public:
  using FileSystemDisk::FileSystemDisk;

  void DeleteFolder(const std::wstring& folder) override;
  bool VolumeReachable(const std::wstring& volumeRoot) override;
  bool CreateFreshFolder(const std::wstring& folder) override;
  bool TakeAccessOfPlace(const std::wstring& path, const std::wstring& like) override;
  bool GiveCreatedFolderToUser(const std::wstring& folder) override;
  bool IsLink(const std::wstring& path) override;
  bool Rename(const std::wstring& from, const std::wstring& to) override;
  bool MoveToRecycleBin(const std::wstring& path) override;

 protected:
  std::wstring VolumeOf(const std::wstring& existingPath) override;
};

}  // namespace brv::catalogue
