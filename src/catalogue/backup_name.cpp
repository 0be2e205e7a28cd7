/*
 * Cuts a set name at its separators, each cut shortening the rest for the next, and joins the
 * parts again as a caption: 14_12_2025#10_48_05 becomes 14.12.2025 10:48:05.
 */
#include "catalogue/backup_name.hpp"

namespace brv {

static std::wstring TakeBefore(std::wstring& rest, wchar_t separator) {
  size_t at = rest.find(separator);
  // The rest stays untouched, so a name without separators, such as "abc", ends up whole in
  // second.
  if (at == std::wstring::npos) return {};
  std::wstring part = rest.substr(0, at);
  rest.erase(0, at + 1);
  return part;
}

static void TrimControls(std::wstring& s) {
  size_t first = 0, last = s.size();
  while (first < last && s[first] <= L' ') ++first;
  while (last > first && s[last - 1] <= L' ') --last;
  s = s.substr(first, last - first);
}

BackupNameParts SplitBackupName(const std::wstring& name, bool trim) {
  BackupNameParts p;
  std::wstring rest = name;
  p.day = TakeBefore(rest, L'_');
  p.month = TakeBefore(rest, L'_');
  p.year = TakeBefore(rest, L'#');
  p.hour = TakeBefore(rest, L'_');
  p.minute = TakeBefore(rest, L'_');
  // Takes all that is left, further separators included.
  p.second = rest;
  if (trim) {
    for (std::wstring* part : {&p.day, &p.month, &p.year, &p.hour, &p.minute}) TrimControls(*part);
  }
  return p;
}

std::wstring BackupCaption(const BackupNameParts& p) {
  return p.day + L'.' + p.month + L'.' + p.year + L' ' + p.hour + L':' + p.minute + L':' + p.second;
}

}  // namespace brv
