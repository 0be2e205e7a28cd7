#pragma once
// What the console's list, check and history commands read: every catalogued set with its
// state, a set named by its folder or its catalogue name, the last lines of the run history.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_ports.hpp"
#include "lang/message.hpp"
#include "restore/set_check.hpp"
#include "catalogue/set_state.hpp"

namespace brv {

enum class ListedState { Complete, Damaged, Half, Unavailable, Missing };

struct ListedSet {
  catalogue::ListRow row;
  ListedState state = ListedState::Complete;
};

// Every catalogue entry in catalogue order, with the state the backup list judges it by; a
// complete set that the last check found damaged counts as damaged. Changes nothing: the
// list's questions about damaged sets are the window's. Only complete sets are measured.
// After them, the sets that a run left half-written in `standardFolder`, which the catalogue
// lacks, as half.
std::vector<ListedSet> ListCatalogue(catalogue::CatalogueStore& store, catalogue::CatalogueDisk& disk,
                                     catalogue::CheckMarks& marks, const std::wstring& standardFolder = L"");

// The message id and built-in text of a state's word.
const lang::Message& StateWord(ListedState state);

// The catalogued set that `given` names: its catalogue name, or its folder (with or without
// a trailing backslash, letters in any case). A folder that the catalogue lacks but that holds
// a description file is taken as it is, under its folder's name.
std::optional<catalogue::ListRow> FindSet(catalogue::CatalogueStore& store, catalogue::CatalogueDisk& disk,
                                          const std::wstring& given);

// The last `count` non-empty lines of `content`, oldest first, without their line ends.
std::vector<std::string_view> LastLines(std::string_view content, size_t count);

}  // namespace brv
