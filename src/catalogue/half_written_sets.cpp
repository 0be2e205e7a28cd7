#include "catalogue/half_written_sets.hpp"

#include "catalogue/set_contents.hpp"
#include "common/path_rules.hpp"

namespace brv::catalogue {

namespace {

bool Digits(const std::wstring& text, size_t from, size_t count, int low, int high) {
  int value = 0;
  for (size_t i = from; i < from + count; ++i) {
    if (text[i] < L'0' || text[i] > L'9') return false;
    value = value * 10 + (text[i] - L'0');
  }
  return value >= low && value <= high;
}

bool IsDescription(const std::wstring& name) { return ComparablePath(name) == ComparablePath(kInfoFileName); }

}  // namespace

bool IsSetName(const std::wstring& name) {
  // 14_12_2025#10_48_05
  if (name.size() != 19) return false;
  for (size_t at : {2u, 5u, 13u, 16u})
    if (name[at] != L'_') return false;
  return name[10] == L'#' && Digits(name, 0, 2, 1, 31) && Digits(name, 3, 2, 1, 12) && Digits(name, 6, 4, 0, 9999) &&
         Digits(name, 11, 2, 0, 23) && Digits(name, 14, 2, 0, 59) && Digits(name, 17, 2, 0, 59);
}

std::vector<HalfWrittenSet> FindHalfWrittenSets(CatalogueDisk& disk, const std::wstring& standardFolder,
                                                const std::vector<std::pair<std::wstring, std::wstring>>& catalogued) {
  std::vector<HalfWrittenSet> found;
  if (standardFolder.empty() || !disk.FolderExists(standardFolder)) return found;
  const std::wstring base = WithTrailingBackslash(standardFolder);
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
