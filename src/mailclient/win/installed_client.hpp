#pragma once
// The Bat! as this user's registry describes it.
#include <windows.h>

#include <string>

#include "mailclient/discovery.hpp"

namespace brv::mailclient {

// True when HKEY_CURRENT_USER\Software\RIT\The Bat! exists.
bool IsMailClientInstalled();

// Reads the key's folder values; absent ones stay empty.
DiscoveredFolders DiscoverInstalledMailClient();

// The same for a key elsewhere in the registry.
bool IsMailClientInstalledAt(HKEY root, const std::wstring& keyPath);
DiscoveredFolders DiscoverMailClientAt(HKEY root, const std::wstring& keyPath);

// Creates the folder and every missing parent; a folder that cannot be made is left to the
// first write into it to report.
void EnsureFolder(const std::wstring& path);

}  // namespace brv::mailclient
