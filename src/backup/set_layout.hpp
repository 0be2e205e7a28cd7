#pragma once
// Where a backup set's name and its catalogue entry come from: the local clock and the settings
// file. The names themselves are those of common/set_layout.
#include <string>

#include "common/set_layout.hpp"

namespace brv {

class SettingsFile;

WallClockTime CurrentLocalTime();

// Records a completed set in the catalogue; the folder is stored with its trailing backslash.
void RecordSetInCatalogue(SettingsFile& settings, const std::wstring& setName, const std::wstring& setFolder);

}  // namespace brv
