#pragma once
// What the list shows of the retention rule before it acts: which sets the next backup would
// remove, and which the user marked to keep.
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue_ports.hpp"
#include "catalogue/retention_rule.hpp"

namespace brv::catalogue {

inline constexpr wchar_t kKeptMarkId[] = L"LIST_KEPT";
inline constexpr wchar_t kKeptMarkText[] = L"(behalten)";
inline constexpr wchar_t kDoomedMarkId[] = L"LIST_TO_BE_REMOVED";
// Short: the date column is narrow.
inline constexpr wchar_t kDoomedMarkText[] = L"(entf\u00e4llt)";

// The names of the sets the rule removes after the next backup, were it to complete at `now`
// in the standard folder: the same decision the run takes, with that backup's set among them
// as the set just made.
std::set<std::wstring> SetsTheNextBackupRemoves(CatalogueStore& store, CatalogueDisk& disk,
                                                const RetentionPolicy& policy, const std::set<std::wstring>& marks,
                                                const std::set<std::wstring>& damaged,
                                                const std::wstring& standardFolder, const WallClockTime& now);

// Adds the keep mark and the removal mark to the captions of the rows they concern.
void MarkRetentionRows(std::vector<ListRow>& rows, const std::set<std::wstring>& marks,
                       const std::set<std::wstring>& toBeRemoved, const CatalogueMessages& messages);

}  // namespace brv::catalogue
