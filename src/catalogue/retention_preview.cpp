#include "catalogue/retention_preview.hpp"

namespace brv::catalogue {

std::set<std::wstring> SetsTheNextBackupRemoves(CatalogueStore& store, CatalogueDisk& disk,
                                                const RetentionSettings& rule, const std::set<std::wstring>& marks,
                                                const std::set<std::wstring>& damaged,
                                                const std::wstring& standardFolder, const WallClockTime& now) {
  std::set<std::wstring> doomed;
  if (rule.refusedSetting || rule.policy.mode == KeepMode::All) return doomed;
  const std::vector<CataloguedSet> sets = GatherSets(store, disk, marks, damaged, standardFolder, L"");
  // The set that backup will write: complete, in the standard folder, with every source, and
  // the newest. It comes first, so that it also ranks first beside a set made in the same
  // second.
  RetentionSet next;
  next.made = now;
  next.complete = true;
  next.own = !standardFolder.empty();
  next.justMade = true;
  for (const CataloguedSet& set : sets) next.sources |= set.rule.sources;
  std::vector<RetentionSet> verdicts{next};
  verdicts.reserve(sets.size() + 1);
  for (const CataloguedSet& set : sets) verdicts.push_back(set.rule);
  const std::vector<bool> remove = SetsToRemove(rule.policy, verdicts, now);
  for (size_t i = 0; i < sets.size(); ++i)
    if (remove[i + 1]) doomed.insert(sets[i].name);
  return doomed;
}

std::set<std::wstring> UndatedSetNames(CatalogueStore& store, const WallClockTime& now) {
  // Whether a set can be placed in time depends on its name alone: the disk is not looked at.
  const std::vector<std::pair<std::wstring, std::wstring>> entries = store.Entries();
  const std::vector<std::optional<WallClockTime>> dates = DatesOfEntries(entries);
  std::set<std::wstring> undated;
  for (size_t i = 0; i < entries.size(); ++i) {
    RetentionSet set;
    set.made = dates[i];
    if (!Dated(set, now)) undated.insert(entries[i].first);
  }
  return undated;
}

void MarkRetentionRows(std::vector<ListRow>& rows, const std::set<std::wstring>& marks,
                       const std::set<std::wstring>& toBeRemoved, const std::set<std::wstring>& undated,
                       const lang::Messages& messages) {
  const std::wstring kept = messages.Text(kKeptMark);
  const std::wstring doomed = messages.Text(kDoomedMark);
  const std::wstring noDate = messages.Text(kUndatedMark);
  for (ListRow& row : rows) {
    if (marks.count(row.setName)) row.caption += L" " + kept;
    if (undated.count(row.setName)) row.caption += L" " + noDate;
    if (toBeRemoved.count(row.setName)) row.caption += L" " + doomed;
  }
}

}  // namespace brv::catalogue
