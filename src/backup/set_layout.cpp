/*
 * Names a backup set after a local time, builds its folder path and enters it in the settings
 * catalogue. The name from SetName serves both as the last part of the folder path and as the
 * catalogue key.
 */
#include "backup/set_layout.hpp"

#include <cwchar>
#include <ctime>

#include "ini/settings_file.hpp"

namespace brv {

// Kept here rather than taken from the mail-client helpers, which build on this subsystem.
static std::wstring WithTrailingBackslash(std::wstring path) {
  // An empty path becomes a lone backslash; testing for it first matters because back() is
  // undefined on an empty string.
  if (path.empty() || path.back() != L'\\') path += L'\\';
  return path;
}

WallClockTime CurrentLocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // tm_year counts from 1900 and tm_mon from 0, so March arrives as 2 and leaves as 3.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::wstring SetName(const WallClockTime& t) {
  wchar_t buffer[64];
  // Zero padding keeps the width fixed: 9:05:03 becomes 09_05_03.
  std::swprintf(buffer, 64, L"%02d_%02d_%04d#%02d_%02d_%02d", t.day, t.month, t.year, t.hour, t.minute, t.second);
  return buffer;
}

std::wstring SetFolder(const std::wstring& baseFolder, const std::wstring& setName) {
  return WithTrailingBackslash(baseFolder) + setName + L'\\';
}

void RecordSetInCatalogue(SettingsFile& settings, const std::wstring& setName, const std::wstring& setFolder) {
  settings.WriteString(kCatalogueSection, setName, WithTrailingBackslash(setFolder));
}

}  // namespace brv
