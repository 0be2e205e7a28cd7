#pragma once
// The rows of the backup list, read from the catalogue (section BCK of the settings file).
// Entries whose folder has vanished are dropped; damaged sets are offered for deletion.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brv {

class SettingsFile;

struct CatalogueRow {
  std::wstring caption;    // date text from the set name
  std::uint64_t sizeKiB = 0;
  std::wstring folder;     // as stored in the catalogue
  std::wstring setName;    // the catalogue key
};

class CatalogueDisk {
 public:
  virtual ~CatalogueDisk() = default;
  virtual bool FolderExists(const std::wstring& folder) = 0;
  virtual bool FileExists(const std::wstring& path) = 0;
  virtual std::uint64_t FolderSize(const std::wstring& folder) = 0;
  // Deletes for good; the folder is given without a trailing backslash. Failures are not reported.
  virtual void DeleteFolder(const std::wstring& folder) = 0;
};

// Asked with the set name for a set without its description file; true deletes it.
using DeleteDamagedSetQuestion = std::function<bool(const std::wstring& setName)>;

std::vector<CatalogueRow> ReadCatalogue(SettingsFile& settings, CatalogueDisk& disk,
                                        const DeleteDamagedSetQuestion& deleteDamaged);

}  // namespace brv
