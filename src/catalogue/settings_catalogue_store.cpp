/*
 * Maps the catalogue onto one section of the settings file, with the set name as key and the set's
 * folder as value. Entries parses the file itself, while Write and Remove go through SettingsFile
 * key by key.
 */
#include "catalogue/settings_catalogue_store.hpp"

#include "ini/ini_text.hpp"
#include "ini/settings_file.hpp"

namespace brv::catalogue {

std::vector<std::pair<std::wstring, std::wstring>> SettingsCatalogueStore::Entries() {
  // One read of the file for the whole list: a thousand sets would otherwise read it a
  // thousand times.
  const FileReadResult file = settings_.files().Read(settings_.path());
  // A failed read is parsed as empty text, so the caller is not told of the failure.
  const IniDocument document =
      IniDocument::Parse(file.status == FileReadResult::Status::ok ? file.bytes : std::string());
  std::vector<std::pair<std::wstring, std::wstring>> entries;
  for (const std::wstring& key : document.Keys(kCatalogueSection)) {
    std::wstring value = document.Value(kCatalogueSection, key).value_or(kNoFolder);
    // Cuts an overlong value to the length limit that SettingsFile defines.
    if (value.size() > SettingsFile::kMaxValueLength) value.resize(SettingsFile::kMaxValueLength);
    entries.emplace_back(key, std::move(value));
  }
  return entries;
}

void SettingsCatalogueStore::Write(const std::wstring& setName, const std::wstring& setFolder) {
  settings_.WriteString(kCatalogueSection, setName, setFolder);
}

void SettingsCatalogueStore::Remove(const std::wstring& setName) { settings_.DeleteKey(kCatalogueSection, setName); }

}  // namespace brv::catalogue
