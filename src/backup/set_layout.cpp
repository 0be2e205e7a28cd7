/*
 * Reads the local clock into the program's own time type and enters a set's folder under its name
 * in the catalogue.
 */
#include "backup/set_layout.hpp"

#include <ctime>

#include "common/path_rules.hpp"
#include "ini/settings_file.hpp"

namespace brv {

WallClockTime CurrentLocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void RecordSetInCatalogue(SettingsFile& settings, const std::wstring& setName, const std::wstring& setFolder) {
  settings.WriteString(kCatalogueSection, setName, CheckPfadEnd(setFolder));
}

}  // namespace brv
