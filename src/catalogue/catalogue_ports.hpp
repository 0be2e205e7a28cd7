#pragma once
// What the backup list, the delete and the search need from the rest of the program, as small
// interfaces: the settings file, the disk, the message boxes and the folder dialog stay behind
// them, so the rules themselves are plain logic.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/folder_size.hpp"
#include "lang/messages.hpp"

namespace brv::catalogue {

inline constexpr wchar_t kInfoFileName[] = L"bck_info.dat";
inline constexpr wchar_t kInfoSection[] = L"INFOS";
// Written last by a backup run; a description without it belongs to a run that never ended.
inline constexpr wchar_t kRegistryKey[] = L"TB_Reg";
// The value that the description's and the catalogue's readers give for a missing key.
inline constexpr wchar_t kMissingValue[] = L"error";

// The catalogue: set name = set folder, in file order.
class CatalogueStore {
 public:
  virtual ~CatalogueStore() = default;
  // Every entry, read in one go, in file order.
  virtual std::vector<std::pair<std::wstring, std::wstring>> Entries() = 0;
  virtual void Write(const std::wstring& setName, const std::wstring& setFolder) = 0;
  virtual void Remove(const std::wstring& setName) = 0;
};

// The disk as the catalogue sees it. Paths use backslashes.
class CatalogueDisk : public FolderLister {
 public:
  virtual bool FolderExists(const std::wstring& folder) = 0;
  virtual bool FileExists(const std::wstring& path) = 0;
  // A key of section INFOS of a description file; nullopt when the file or the key is missing.
  virtual std::optional<std::wstring> DescriptionValue(const std::wstring& descriptionFile,
                                                       const std::wstring& key) = 0;
  // Deletes for good; the folder is given without a trailing backslash. Failures are not
  // reported: the shell shows its own.
  virtual void DeleteFolder(const std::wstring& folder) = 0;
  // Whether the drive or share `volumeRoot` (as VolumeRoot gives it) is there and answers.
  virtual bool VolumeReachable(const std::wstring& volumeRoot) { return FolderExists(volumeRoot); }
};

// The main window's one folder browser, shared by several commands.
class FolderChooser {
 public:
  struct Choice {
    std::wstring folder;       // as the dialog returns it, normally without a trailing backslash
    std::wstring displayName;  // the name the shell shows for it
  };
  virtual ~FolderChooser() = default;
  virtual void SetStatusLine(const std::wstring& text) = 0;
  virtual void SetFolder(const std::wstring& folder) = 0;
  // Shows the dialog; nullopt when the user cancels.
  virtual std::optional<Choice> Choose() = 0;
};

// One row of the backup list: the caption and the size are shown, the rest is hidden data.
struct ListRow {
  std::wstring caption;  // date text from the set name
  std::uint64_t sizeKiB = 0;
  std::wstring folder;   // as stored in the catalogue, or as the search's dialog returned it
  std::wstring setName;  // the catalogue key
  bool unavailable = false;  // its drive or share cannot be reached: shown greyed, without a size
};

std::wstring WithTrailingBackslash(std::wstring folder);
// The program's paths use backslashes; this is the form the system's file functions take.
std::wstring SystemPath(const std::wstring& path);
std::wstring WithoutTrailingBackslash(std::wstring folder);

}  // namespace brv::catalogue
