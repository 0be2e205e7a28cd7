#pragma once
#include <string>

#include "common/settings_keys.hpp"
#include "ini/file_store.hpp"

namespace brv {

// Moves the settings file from an older place (the roaming "Appdata" folder) into the program's
// folder. An existing file in the program's folder is never replaced. Returns whether a file
// was moved; a failure is no error: the old file then simply stays where it is.
// Both folders are given with a trailing path separator.
bool MigrateSettingsFile(FileStore& files, const std::wstring& oldFolder, const std::wstring& appDir);

}  // namespace brv
