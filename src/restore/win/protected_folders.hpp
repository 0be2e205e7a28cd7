#pragma once
// The folders of this computer that a restore must never replace, as the system names them.
#include "restore/restore_here.hpp"
#include "restore/restore_targets.hpp"

namespace brv::catalogue {

// `settingsFile` is the path of the program's settings file.
ProtectedFolders SystemProtectedFolders(const std::wstring& settingsFile);

// The Bat!'s folders here, from its registry values when it is installed, its standard places,
// and this user's profile.
ThisComputer ThisComputersFolders();

}  // namespace brv::catalogue
