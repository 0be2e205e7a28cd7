#pragma once
// The rows of the backup list, read from the catalogue. Entries whose folder has vanished are
// dropped, sets on a drive or share that cannot be reached are kept as unavailable rows, and
// damaged and half-written sets are offered for deletion.
#include <string>
#include <vector>

#include "catalogue/catalogue_messages.hpp"
#include "catalogue/catalogue_ports.hpp"

namespace brv::catalogue {

inline constexpr const lang::Message& kDamagedSet = Msg(L"MSG_26");
// Shown in the size column of a set whose drive or share cannot be reached.
inline constexpr const lang::Message& kUnavailableWord = Msg(L"LIST_UNAVAILABLE");

// read_data: every complete set in catalogue order. The catalogue is read once; the entries it
// drops on the way do not disturb the loop. Each set's folder tree is walked once for its size.
// Then the sets that a run left half-written in `standardFolder` are offered for deletion too,
// unless an operation runs in this or another copy of the program: the set it writes looks
// just the same.
std::vector<ListRow> ReadBackupList(CatalogueStore& store, CatalogueDisk& disk, lang::Messages& messages,
                                    const std::wstring& standardFolder = L"");

}  // namespace brv::catalogue
