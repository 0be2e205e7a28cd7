#pragma once
// The shortcut in the user's Startup folder that starts the program with "/auto" at log-on.
// COM must be initialised on the calling thread.
#include <string>

namespace brv::schedule {

// The user's Startup folder without a trailing backslash; empty when the system cannot tell.
std::wstring GetAutorunPath();

// Creates the shortcut to `RunName` unless a file of that name exists already.
void DoAppToRun(const std::wstring& RunName, const std::wstring& AppName);

bool IsAppInRun(const std::wstring& AppName);

// Deletes the shortcut if it is there; a failed delete is not reported.
void DelAppFromRun(const std::wstring& AppName);

// Writes a shortcut to `target` with the arguments " /auto" and the description; false when
// the shell-link object is not available. Whether the save succeeded shows in the file itself.
bool CreateShortcut(const std::wstring& target, const std::wstring& linkPath, const std::wstring& description);

}  // namespace brv::schedule
