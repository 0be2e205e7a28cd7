#include "catalogue/catalogue_reader.hpp"

#include "backup/set_layout.hpp"
#include "catalogue/backup_name.hpp"
#include "ini/ini_text.hpp"
#include "ini/settings_file.hpp"

namespace brv {

namespace {

std::wstring WithoutTrailingBackslash(std::wstring folder) {
  if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  return folder;
}

// The catalogue is a hand-editable file: delete only a folder that is named by its set and is
// not a drive or share root, so an edited value can never send a whole drive to deletion.
bool IsDeletableSetFolder(const std::wstring& folder, const std::wstring& setName) {
  std::wstring path = WithoutTrailingBackslash(folder);
  size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos || slash == 0) return false;
  std::wstring parent = path.substr(0, slash);
  if (parent.find_first_not_of(L"\\") == std::wstring::npos) return false;  // "\\server" alone
  return !setName.empty() && IniNamesEqual(path.substr(slash + 1), setName);
}

}  // namespace

std::vector<CatalogueRow> ReadCatalogue(SettingsFile& settings, CatalogueDisk& disk,
                                        const DeleteDamagedSetQuestion& deleteDamaged) {
  std::vector<CatalogueRow> rows;
  // The key list is taken once: removing entries below does not disturb the loop.
  const std::vector<std::wstring> keys = settings.ReadSection(kCatalogueSection);
  for (const std::wstring& key : keys) {
    const std::wstring folder = settings.ReadString(kCatalogueSection, key, L"error");
    if (!disk.FolderExists(folder)) {
      settings.DeleteKey(kCatalogueSection, key);
      continue;
    }
    // A hand-edited value may lack the backslash; without it a sound set would look damaged.
    std::wstring inside = folder;
    if (inside.empty() || inside.back() != L'\\') inside += L'\\';
    if (!disk.FileExists(inside + kDescriptionFileName)) {
      if (deleteDamaged(key)) {
        if (IsDeletableSetFolder(folder, key)) disk.DeleteFolder(WithoutTrailingBackslash(folder));
        settings.DeleteKey(kCatalogueSection, key);
      }
      continue;
    }
    rows.push_back({BackupCaption(SplitBackupName(key, false)), disk.FolderSize(folder) / 1024, folder, key});
  }
  return rows;
}

}  // namespace brv
