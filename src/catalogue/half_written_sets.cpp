#include "catalogue/half_written_sets.hpp"

#include "catalogue/set_contents.hpp"
#include "common/path_rules.hpp"
#include "common/set_layout.hpp"

namespace brv::catalogue {

namespace {

bool IsDescription(const std::wstring& name) { return ComparablePath(name) == ComparablePath(kDescriptionFileName); }

}  // namespace

bool IsSetName(const std::wstring& name) {
  // 14_12_2025#10_48_05, each field within its clock's or calendar's range.
  const std::optional<WallClockTime> t = ParseSetName(name);
  return t && t->day >= 1 && t->day <= 31 && t->month >= 1 && t->month <= 12 && t->hour <= 23 && t->minute <= 59 &&
         t->second <= 59;
}

std::vector<HalfWrittenSet> FindHalfWrittenSets(CatalogueDisk& disk, const std::wstring& standardFolder,
                                                const std::vector<std::pair<std::wstring, std::wstring>>& catalogued) {
  std::vector<HalfWrittenSet> found;
  if (standardFolder.empty() || !disk.FolderExists(standardFolder)) return found;
  const std::wstring base = CheckPfadEnd(standardFolder);
  for (const FolderEntry& entry : disk.List(base)) {
    if (!entry.isFolder || !IsSetName(entry.name)) continue;
    const std::wstring folder = base + entry.name + L"\\";
    bool known = false;
    for (const auto& [name, where] : catalogued)
      known = known || name == entry.name || ComparablePath(where) == ComparablePath(folder);
    if (known) continue;
    bool written = false, described = false;
    for (const FolderEntry& inside : disk.List(folder)) {
      if (inside.isFolder) continue;
      if (IsDescription(inside.name)) described = true;
      else if (IsSetFileName(inside.name)) written = true;
    }
    // A set with its description that the catalogue lacks is the search's to take up; a folder
    // with anything of another kind in it is no set's to delete.
    if (!written || described || !CheckSetFolder(disk, folder, entry.name).Deletable()) continue;
    found.push_back({entry.name, folder});
  }
  return found;
}

}  // namespace brv::catalogue
