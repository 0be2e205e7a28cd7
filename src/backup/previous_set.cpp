#include "backup/previous_set.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "backup/set_layout.hpp"
#include "mailclient/path_helpers.hpp"

namespace brv::backup {
namespace {

wchar_t FoldCase(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// Windows folder names compare without regard to case, with or without a trailing backslash.
bool SameFolder(const std::wstring& a, const std::wstring& b) {
  const std::wstring x = mailclient::CheckPfadEnd(a), y = mailclient::CheckPfadEnd(b);
  return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(),
                                            [](wchar_t p, wchar_t q) { return FoldCase(p) == FoldCase(q); });
}

// "DD_MM_YYYY#hh_nn_ss" as "YYYYMMDDhhnnss", which sorts by time; nothing for other names.
std::optional<std::wstring> SortKeyOf(const std::wstring& name) {
  if (name.size() != 19 || name[2] != L'_' || name[5] != L'_' || name[10] != L'#' || name[13] != L'_' ||
      name[16] != L'_')
    return std::nullopt;
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15, 17, 18})
    if (name[i] < L'0' || name[i] > L'9') return std::nullopt;
  return name.substr(6, 4) + name.substr(3, 2) + name.substr(0, 2) + name.substr(11, 2) + name.substr(14, 2) +
         name.substr(17, 2);
}

}  // namespace

std::wstring PreviousArchiveOf(const SettingsFile& settings, BackupSource source, const std::wstring& folder,
                               const std::wstring& currentSet) {
  std::vector<std::pair<std::wstring, std::wstring>> sets;  // sort key, set name
  for (const std::wstring& name : settings.ReadSection(kCatalogueSection))
    if (auto key = SortKeyOf(name)) sets.emplace_back(*key, name);
  std::sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [key, name] : sets) {
    const std::wstring setFolder = settings.ReadString(kCatalogueSection, name, L"");
    if (setFolder.empty() || SameFolder(setFolder, currentSet)) continue;
    const SetDescription description(mailclient::CheckPfadEnd(setFolder), settings.files());
    const std::optional<std::wstring> from = description.SourceFolder(source);
    if (!from || !SameFolder(*from, folder)) continue;
    return mailclient::CheckPfadEnd(setFolder) + FileNamesOf(source).archive;
  }
  return {};
}

}  // namespace brv::backup
