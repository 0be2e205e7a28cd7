#include "restore/settings_check_marks.hpp"

#include "ini/ini_text.hpp"
#include "ini/settings_file.hpp"

namespace brv::catalogue {

std::map<std::wstring, std::wstring> SettingsCheckMarks::DamagedSets() {
  const FileReadResult file = settings_.files().Read(settings_.path());
  const IniDocument document =
      IniDocument::Parse(file.status == FileReadResult::Status::ok ? file.bytes : std::string());
  std::map<std::wstring, std::wstring> marks;
  for (const std::wstring& key : document.Keys(kCheckMarksSectionName))
    if (std::optional<std::wstring> folder = document.Value(kCheckMarksSectionName, key)) marks[key] = *folder;
  return marks;
}

// A mark that cannot be written only costs the list its hint; the check's own message has
// already told the user what was found.
void SettingsCheckMarks::MarkDamaged(const std::wstring& setName, const std::wstring& folder) {
  try {
    settings_.WriteString(kCheckMarksSectionName, setName, folder);
  } catch (const std::exception&) {
  }
}

void SettingsCheckMarks::Clear(const std::wstring& setName) {
  try {
    settings_.DeleteKey(kCheckMarksSectionName, setName);
  } catch (const std::exception&) {
  }
}

std::set<std::wstring> ReadDamagedSetNames(SettingsFile& settings) {
  std::set<std::wstring> names;
  for (const auto& mark : SettingsCheckMarks(settings).DamagedSets()) names.insert(mark.first);
  return names;
}

}  // namespace brv::catalogue
