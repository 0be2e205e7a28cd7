#pragma once
// The system's reg tool: it alone reads and writes The Bat!'s registry branch.
#include <string>

#include "registry/reg_import_check.hpp"

namespace brv::registry {

inline constexpr wchar_t kMailClientBranch[] = L"HKEY_CURRENT_USER\\Software\\RIT";

// Exports HKEY_CURRENT_USER\Software\RIT into `target`, replacing an existing file. The tool
// writes into a new file beside the target, which replaces the target only when the tool
// reports success and the file holds an export; otherwise nothing of it is left and the
// target stays as it was. True when the target now holds the export.
bool ExportRegistryBranch(const std::wstring& target);

// The same, for a target in a folder that other processes may write to (a backup set): the
// tool writes into a new folder beside the target that only administrators can change, and the
// finished export is renamed over the target's name, never written through it.
bool ExportRegistryBranchPrivately(const std::wstring& target);

// Imports exactly `bytes`, a registry export already checked: they are written into a new
// private folder in TEMP, which no other process can change, and imported from there. How the
// tool ended, within its time limit.
ImportResult ImportRegistryText(const std::string& bytes);

}  // namespace brv::registry
