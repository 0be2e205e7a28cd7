#pragma once
// The catalogue's and the restore's disk through the standard library's file system. Paths
// come with backslashes; elsewhere than on Windows they are turned into the system's own.
#include "restore/restore_ports.hpp"

namespace brv {
class FileStore;
}

namespace brv::catalogue {

class FileSystemDisk : public RestoreDisk {
 public:
  // `files` reads the sets' description files; it must outlive this object.
  explicit FileSystemDisk(FileStore& files) : files_(files) {}

  std::vector<FolderEntry> List(const std::wstring& folder) override;
  bool FolderExists(const std::wstring& folder) override;
  bool FileExists(const std::wstring& path) override;
  std::optional<std::wstring> DescriptionValue(const std::wstring& descriptionFile, const std::wstring& key) override;
  void DeleteFolder(const std::wstring& folder) override;

  std::optional<VolumeSpace> SpaceFor(const std::wstring& folder) override;
  bool CreateFreshFolder(const std::wstring& folder) override;
  bool TakeAccessOfPlace(const std::wstring& path, const std::wstring& like) override;
  // Here the folder belongs to the user who runs the program, whose own folders they are.
  bool GiveCreatedFolderToUser(const std::wstring&) override { return true; }
  bool IsLink(const std::wstring& path) override;
  bool EnsureFolder(const std::wstring& folder) override;
  bool Rename(const std::wstring& from, const std::wstring& to) override;
  // Without a recycle bin the folder stays, and the user is told where.
  bool MoveToRecycleBin(const std::wstring& path) override;
  bool RemoveEmptyFolder(const std::wstring& folder) override;
  FileReadResult ReadFile(const std::wstring& path) override;
  bool WriteFileInFreshFolder(const std::wstring& path, const std::string& bytes) override;

 protected:
  // The name that tells volumes apart, for an existing path.
  virtual std::wstring VolumeOf(const std::wstring& existingPath);

 private:
  FileStore& files_;
};

}  // namespace brv::catalogue
