#pragma once
// Finding the archive of the last backup of a folder, whose compressed data a new backup of
// the same folder can take over where the files have not changed.
#include <string>

#include "backup/set_description.hpp"
#include "common/settings_keys.hpp"
#include "ini/settings_file.hpp"

namespace brv::backup {

// The archive of `source` in the newest catalogued set whose description names `folder` as
// its source; empty when there is none. `currentSet` (the set being written) is never taken.
// The catalogue and the description files are only hints: the archive is checked when read.
std::wstring PreviousArchiveOf(const SettingsFile& settings, BackupSource source, const std::wstring& folder,
                               const std::wstring& currentSet);

}  // namespace brv::backup
