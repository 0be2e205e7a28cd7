#pragma once
// The size of a folder tree, as the backup list shows it.
#include <cstdint>
#include <string>
#include <vector>

namespace brv {

struct FolderEntry {
  std::wstring name;
  bool isFolder = false;
  std::uint64_t size = 0;  // 0 for folders
};

class FolderLister {
 public:
  virtual ~FolderLister() = default;
  // The entries of a folder given with a trailing backslash; empty when it cannot be listed.
  virtual std::vector<FolderEntry> List(const std::wstring& folder) = 0;
};

// Lists through the standard library's file system; links are not followed.
class FileSystemFolderLister : public FolderLister {
 public:
  std::vector<FolderEntry> List(const std::wstring& folder) override;
};

// Sub-folders whose name begins with "." are left out, as are folders that cannot be listed.
std::uint64_t GetFolderSize(FolderLister& lister, const std::wstring& folder, bool recursive);

}  // namespace brv
