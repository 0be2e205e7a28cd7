/*
 * Walks the catalogue from the newest set name to the oldest and returns the archive path of the
 * first set whose own description gives the wanted source folder. The catalogue supplies the set
 * folders, and the description in a set's folder supplies the source to compare.
 */
#include "backup/previous_set.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/path_rules.hpp"
#include "common/set_layout.hpp"

namespace brv::backup {

std::wstring PreviousArchiveOf(const SettingsFile& settings, BackupSource source, const std::wstring& folder,
                               const std::wstring& currentSet) {
  // Names in the program's own form only, newest first.
  std::vector<std::pair<WallClockTime, std::wstring>> sets;
  for (const std::wstring& name : settings.ReadSection(kCatalogueSection))
    if (auto time = ParseSetName(name)) sets.emplace_back(*time, name);
  std::sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [key, name] : sets) {
    const std::wstring setFolder = settings.ReadString(kCatalogueSection, name, L"");
    // An entry without a folder leads nowhere, and the set being written must not be offered as
    // its own predecessor.
    if (setFolder.empty() || SamePath(setFolder, currentSet)) continue;
    const SetDescription description(CheckPfadEnd(setFolder), settings.files());
    const std::optional<std::wstring> from = description.SourceFolder(source);
    if (!from || !SamePath(*from, folder)) continue;
    return JoinPath(setFolder, FileNamesOf(source).archive);
  }
  return {};
}

}  // namespace brv::backup
