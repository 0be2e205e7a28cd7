#pragma once
// Finding The Bat!'s program and mail folders from the values of its registry key.
#include <functional>
#include <optional>
#include <string>

namespace brv::mailclient {

// Below HKEY_CURRENT_USER.
inline constexpr wchar_t kMailClientKey[] = L"Software\\RIT\\The Bat!";
inline constexpr wchar_t kProgramDirValue[] = L"ProgramDir";
inline constexpr wchar_t kProgramDir64Value[] = L"ProgramDir64";
inline constexpr wchar_t kWorkingDirectoryValue[] = L"Working Directory";

// The string values of The Bat!'s key.
using ValueLookup = std::function<std::optional<std::wstring>(const std::wstring& name)>;

// Value of an environment variable, empty when it is not set.
using EnvironmentLookup = std::function<std::wstring(const std::wstring&)>;

// Expands the first %NAME% of the text, everywhere it occurs (case-sensitively); other
// variables stay as they are. The Bat! writes its own folder this way, e.g. %APPDATA%\The Bat!\.
std::wstring ExpandWorkingDirectory(const std::wstring& text, const EnvironmentLookup& environment);

struct DiscoveredFolders {
  std::optional<std::wstring> programDir;  // ProgramDir, else ProgramDir64, unchanged
  std::optional<std::wstring> mailDir;     // Working Directory, expanded
};

// `values` is empty when the key cannot be opened; every value then counts as absent.
DiscoveredFolders DiscoverFolders(const ValueLookup& values, const EnvironmentLookup& environment);

}  // namespace brv::mailclient
