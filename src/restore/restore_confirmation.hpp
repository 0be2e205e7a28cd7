#pragma once
// What the restore's confirmation says it will do, built from the set's steps and from the
// user's choice of parts and folders, anew whenever that choice changes.
#include <string>
#include <vector>

#include "restore/restore_parts.hpp"
#include "restore/restore_plan.hpp"

namespace brv::catalogue {

// What the confirmation describes.
struct RestoreOutline {
  std::wstring setFolder;          // with its trailing backslash
  std::vector<RestoreStep> steps;  // as read from the set, or pointed into the folder of a restore elsewhere
  std::wstring registryFile;       // the export that would be imported; empty when it cannot be
  std::wstring registryProblem;    // then the line that says why
};

// How many picked folders are named before "and N more".
inline constexpr size_t kNamedFolders = 5;

// The head line, then a line per step and one for the registry. `into` is the folder of a
// restore elsewhere, empty for the places the set came from.
std::wstring ConfirmationListing(const RestoreOutline& outline, const PartsChoice& choice, const std::wstring& into,
                                 const lang::Messages& messages);

// "A, B, C and 2 more": the first few folders by name.
std::wstring NamedFolders(const std::vector<std::wstring>& folders, const lang::Messages& messages);

}  // namespace brv::catalogue
