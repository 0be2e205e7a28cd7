#pragma once
// What the list shows of the retention rule before it acts: which sets the next backup would
// remove, which the user marked to keep, and which the rule cannot place in time.
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue_messages.hpp"
#include "catalogue/catalogue_ports.hpp"
#include "catalogue/retention_rule.hpp"
#include "catalogue/retention_run.hpp"

namespace brv::catalogue {

inline constexpr const lang::Message& kKeptMark = Msg(L"LIST_KEPT");
// Short: the date column is narrow.
inline constexpr const lang::Message& kDoomedMark = Msg(L"LIST_TO_BE_REMOVED");
inline constexpr const lang::Message& kUndatedMark = Msg(L"LIST_UNDATED");

// The names of the sets the rule removes after the next backup, were it to complete at `now`
// in the standard folder: the same decision the run takes, with that backup's set among them
// as the set just made. None while a stored value is refused.
std::set<std::wstring> SetsTheNextBackupRemoves(CatalogueStore& store, CatalogueDisk& disk,
                                                const RetentionSettings& rule, const std::set<std::wstring>& marks,
                                                const std::set<std::wstring>& damaged,
                                                const std::wstring& standardFolder, const WallClockTime& now);

// The names of the catalogued sets the rule never counts nor removes at `now`, whatever it is
// set to: a name that is no real date and time, one dated later than `now`, one that two
// entries share.
std::set<std::wstring> UndatedSetNames(CatalogueStore& store, const WallClockTime& now);

// Adds the keep mark, the removal mark and the undated mark to the captions of the rows they
// concern.
void MarkRetentionRows(std::vector<ListRow>& rows, const std::set<std::wstring>& marks,
                       const std::set<std::wstring>& toBeRemoved, const std::set<std::wstring>& undated,
                       const lang::Messages& messages);

}  // namespace brv::catalogue
