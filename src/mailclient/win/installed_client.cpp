/*
 * Connects the folder discovery to the real registry and environment, and creates folders with
 * their missing parents. The functions without parameters fix the root and key, while the others
 * take them from the caller.
 */
#include "mailclient/win/installed_client.hpp"

#include <windows.h>

#include "common/path_rules.hpp"
#include "mailclient/source_checks.hpp"
#include "win/environment.hpp"
#include "win/registry_key.hpp"
#include "win/system.hpp"

namespace brv::mailclient {

bool IsMailClientInstalled() { return IsMailClientInstalledAt(HKEY_CURRENT_USER, kMailClientKey); }

DiscoveredFolders DiscoverInstalledMailClient() { return DiscoverMailClientAt(HKEY_CURRENT_USER, kMailClientKey); }

bool IsMailClientInstalledAt(HKEY root, const std::wstring& keyPath) { return win::RegistryKeyExists(root, keyPath); }

DiscoveredFolders DiscoverMailClientAt(HKEY root, const std::wstring& keyPath) {
  const auto key = win::RegistryKey::OpenForReading(root, keyPath);
  // A null lookup makes both folders come back absent.
  if (!key) return DiscoverFolders(nullptr, win::GetEnvVar);
  // Capturing the key by reference is enough, because DiscoverFolders calls the lookup only before
  // it returns.
  return DiscoverFolders([&key = *key](const std::wstring& name) { return key.ReadString(name); }, win::GetEnvVar);
}

void EnsureFolder(const std::wstring& path) {
  const std::wstring folder = WithoutTrailingBackslash(path);
  if (folder.empty() || win::FolderExists(folder)) return;
  // Parents are made first, since CreateDirectoryW creates just the last level: for "C:\a\b" the
  // recursion makes "C:\a" and stops at "C:".
  const std::wstring parent = FolderOf(folder);
  // A drive ("C:") or an empty parent ends the climb.
  if (!parent.empty() && parent.size() < folder.size() && parent.back() != L':') EnsureFolder(parent);
  ::CreateDirectoryW(folder.c_str(), nullptr);
}

}  // namespace brv::mailclient
