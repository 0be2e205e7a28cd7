#pragma once
// Where the autostart shortcut lives: the automatic backup is on exactly while it exists.
#include <string>

namespace brv::schedule {

inline constexpr wchar_t kApplicationName[] = L"Brimvault";
inline constexpr wchar_t kAutostartDescription[] = L"Autostart Brimvault";
inline constexpr wchar_t kAutostartArguments[] = L" /auto";

// The Startup folder (without trailing backslash), a backslash, the name and ".lnk". An empty
// folder gives \Brimvault.lnk, the root of the current drive.
std::wstring ShortcutPath(const std::wstring& autorunFolder, const std::wstring& appName);

}  // namespace brv::schedule
