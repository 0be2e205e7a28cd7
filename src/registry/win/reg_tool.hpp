#pragma once
// The system's reg tool: it alone reads and writes The Bat!'s registry branch.
#include <string>

namespace brv::registry {

inline constexpr wchar_t kMailClientBranch[] = L"HKEY_CURRENT_USER\\Software\\RIT";

// Exports HKEY_CURRENT_USER\Software\RIT into `target`, replacing an existing file.
void ExportRegistryBranch(const std::wstring& target);

// Imports a .reg file.
void ImportRegistryFile(const std::wstring& file);

}  // namespace brv::registry
