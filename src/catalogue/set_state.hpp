#pragma once
// Whether a folder holds a backup set that can be listed and restored.
#include <string>

#include "catalogue/catalogue_ports.hpp"

namespace brv::catalogue {

enum class SetState {
  Vanished,     // no such folder, though its drive or share is there
  Unavailable,  // its drive or share is absent or cannot be reached: the set may well be there
  Damaged,      // no description file
  Incomplete,   // a description without the key that a run writes at its very end
  Complete,
};

// `folder` may lack its trailing backslash (a hand-edited catalogue, a folder dialog's answer).
SetState InspectSet(CatalogueDisk& disk, const std::wstring& folder);

// A folder that a deletion may take: it is named by its set and is no drive or share root, so
// a hand-edited catalogue value can never send a whole drive to deletion.
bool IsDeletableSetFolder(const std::wstring& folder, const std::wstring& setName);

}  // namespace brv::catalogue
