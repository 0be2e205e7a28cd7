#pragma once
// The two maintenance commands of the backup list: deleting the selected set, and taking up a
// set found on disk that the catalogue lacks.
#include <optional>
#include <vector>

#include "catalogue/catalogue_messages.hpp"
#include "catalogue/catalogue_ports.hpp"

namespace brv::catalogue {

inline constexpr const lang::Message& kDeleteQuestion = Msg(L"MSG_22");
inline constexpr const lang::Message& kAlreadyListed = Msg(L"MSG_27");
inline constexpr wchar_t kBadSetNameText[] = L"ERROR!";
inline constexpr const lang::Message& kIncompleteSet = Msg(L"SEARCH_1");

// del_backup_button: after MSG_22, which names the folder and its size, deletes the set's
// folder for good, if it holds nothing but a set, and its catalogue entry. A set whose drive or
// share cannot be reached is left alone, and the user is told why. True when the list must be
// read anew.
bool DeleteSet(const ListRow& row, CatalogueStore& store, CatalogueDisk& disk, lang::Messages& messages);

// search_backup: asks for a set folder until one holds a description or the user cancels, and
// records it under the folder's display name. Returns the row to append, if any.
std::optional<ListRow> SearchForSet(FolderChooser& chooser, CatalogueStore& store, CatalogueDisk& disk,
                                    lang::Messages& messages, const std::vector<ListRow>& listed);

}  // namespace brv::catalogue
