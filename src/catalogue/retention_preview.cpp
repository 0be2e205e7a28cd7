#include "catalogue/retention_preview.hpp"

#include "catalogue/retention_run.hpp"

namespace brv::catalogue {

std::set<std::wstring> SetsTheNextBackupRemoves(CatalogueStore& store, CatalogueDisk& disk,
                                                const RetentionPolicy& policy, const std::set<std::wstring>& marks,
                                                const std::set<std::wstring>& damaged,
                                                const std::wstring& standardFolder, const WallClockTime& now) {
  std::set<std::wstring> doomed;
  if (policy.mode == KeepMode::All) return doomed;
  const std::vector<CataloguedSet> sets = GatherSets(store, disk, marks, damaged, standardFolder, L"");
  // The set that backup will write: complete, in the standard folder, and the newest. It comes
  // first, so that it also ranks first beside a set made in the same second.
  RetentionSet next;
  next.made = now;
  next.complete = true;
  next.own = !standardFolder.empty();
  next.justMade = true;
  std::vector<RetentionSet> rule{next};
  rule.reserve(sets.size() + 1);
  for (const CataloguedSet& set : sets) rule.push_back(set.rule);
  const std::vector<bool> remove = SetsToRemove(policy, rule, now);
  for (size_t i = 0; i < sets.size(); ++i)
    if (remove[i + 1]) doomed.insert(sets[i].name);
  return doomed;
}

void MarkRetentionRows(std::vector<ListRow>& rows, const std::set<std::wstring>& marks,
                       const std::set<std::wstring>& toBeRemoved, const CatalogueMessages& messages) {
  const std::wstring kept = messages.Text(kKeptMarkId, kKeptMarkText);
  const std::wstring doomed = messages.Text(kDoomedMarkId, kDoomedMarkText);
  for (ListRow& row : rows) {
    if (marks.count(row.setName)) row.caption += L" " + kept;
    if (toBeRemoved.count(row.setName)) row.caption += L" " + doomed;
  }
}

}  // namespace brv::catalogue
