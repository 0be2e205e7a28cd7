/*
 * Joins folder, name and extension as plain text, without touching the disk.
 */
#include "schedule/autostart_path.hpp"

namespace brv::schedule {

std::wstring ShortcutPath(const std::wstring& autorunFolder, const std::wstring& appName) {
  return autorunFolder + L"\\" + appName + L".lnk";
}

}  // namespace brv::schedule
