#pragma once
// The user's keep marks: a marked set is never removed by the retention rule. They live in a
// section of their own, set name = 1, so that the catalogue's values keep the form older
// versions read.
#include <set>
#include <string>

#include "common/settings_keys.hpp"

namespace brv {
class SettingsFile;
}

namespace brv::catalogue {

// Every set marked to keep, from one read of the file.
std::set<std::wstring> ReadKeepMarks(const SettingsFile& settings);
// Marks the set, or takes its mark away; true when it is marked afterwards. A refused write of
// the settings file throws.
bool ToggleKeepMark(SettingsFile& settings, const std::wstring& setName);
// A deleted set's mark would wait for a set of the same name. A refused write costs only that.
void RemoveKeepMark(SettingsFile& settings, const std::wstring& setName);

}  // namespace brv::catalogue
