#pragma once
// Which folders a set may name as a restore's target. A set is untrusted input: the elevated
// restore replaces or writes into whatever it names, so the folders that the system, this
// program and the set itself live in are refused before anything is asked.
#include <optional>
#include <string>
#include <vector>

#include "restore/restore_plan.hpp"

namespace brv::catalogue {

// The folders of this computer that a restore must never replace; empty ones are not known.
struct ProtectedFolders {
  std::wstring windows;                    // also never written into
  std::vector<std::wstring> programFiles;  // The Bat!'s own folder lies inside, so only these and above
  std::vector<std::wstring> profiles;      // the user's profile and the folder of all profiles
  std::wstring programFolder;              // where this program runs from
  std::wstring settingsFolder;             // where its settings file, the catalogue, lies
};

// Why `target` is refused, for the user, or nothing when it may be restored. `setFolder` is
// the set being restored.
std::optional<std::wstring> RefusedTarget(const std::wstring& target, const std::wstring& setFolder,
                                          const ProtectedFolders& folders, const lang::Messages& messages);

// Fills `refusal` of each step that would touch its target; a folder named by two steps is
// refused for the later one. True when no step is refused.
bool CheckRestoreTargets(std::vector<RestoreStep>& steps, const std::wstring& setFolder,
                         const ProtectedFolders& folders, const lang::Messages& messages);

}  // namespace brv::catalogue
