/*
 * Turns a wall-clock time into a backup set's name and folder and back, and gives each source its
 * archive names and description key. SetName and ParseSetName are the strict pair, while
 * SplitBackupName and BackupCaption show a name of any form instead of refusing it. ParseSetName
 * builds on the same split and then checks the parts.
 */
#include "common/set_layout.hpp"

#include <cwchar>

#include "common/decimal_number.hpp"
#include "common/path_rules.hpp"

namespace brv {

namespace {

std::wstring TakeBefore(std::wstring& rest, wchar_t separator) {
  size_t at = rest.find(separator);
  if (at == std::wstring::npos) return {};
  std::wstring part = rest.substr(0, at);
  rest.erase(0, at + 1);
  return part;
}

void TrimControls(std::wstring& s) {
  size_t first = 0, last = s.size();
  while (first < last && s[first] <= L' ') ++first;
  while (last > first && s[last - 1] <= L' ') --last;
  s = s.substr(first, last - first);
}

}  // namespace

// The records are static, so the returned reference stays valid. A value outside the three cases
// gets the variable data's names.
const SourceFileNames& FileNamesOf(BackupSource source) {
  static const SourceFileNames mail{L"TB_Mails.zip", L"TB_Mails.tbz", L"TB_Mail_Dir"};
  static const SourceFileNames program{L"TB_Prog.zip", L"TB_Prog.tbz", L"TB_Prog_Dir"};
  static const SourceFileNames variable{L"Variable_Data.zip", L"Variable_Data.tbz", L"Variable_Dir"};
  switch (source) {
    case BackupSource::mail:
      return mail;
    case BackupSource::program:
      return program;
    case BackupSource::variable:
      break;
  }
  return variable;
}

std::optional<BackupSource> SourceOfDescriptionKey(const std::wstring& descriptionKey) {
  for (BackupSource source : kSourcesInRunOrder)
    if (descriptionKey == FileNamesOf(source).descriptionKey) return source;
  return std::nullopt;
}

std::wstring SetName(const WallClockTime& t) {
  wchar_t buffer[64];
  std::swprintf(buffer, 64, L"%02d_%02d_%04d#%02d_%02d_%02d", t.day, t.month, t.year, t.hour, t.minute, t.second);
  return buffer;
}

std::wstring SetFolder(const std::wstring& baseFolder, const std::wstring& setName) {
  return CheckPfadEnd(baseFolder) + setName + L'\\';
}

// Each part is cut from what the previous one left. "14_12#10_48_05" gives day 14, month "12#10",
// an empty year because no "#" is left, hour 48, an empty minute and second "05".
BackupNameParts SplitBackupName(const std::wstring& name, bool trim) {
  BackupNameParts p;
  std::wstring rest = name;
  p.day = TakeBefore(rest, L'_');
  p.month = TakeBefore(rest, L'_');
  p.year = TakeBefore(rest, L'#');
  p.hour = TakeBefore(rest, L'_');
  p.minute = TakeBefore(rest, L'_');
  p.second = rest;
  if (trim) {
    for (std::wstring* part : {&p.day, &p.month, &p.year, &p.hour, &p.minute}) TrimControls(*part);
  }
  return p;
}

std::wstring BackupCaption(const BackupNameParts& p) {
  return p.day + L'.' + p.month + L'.' + p.year + L' ' + p.hour + L':' + p.minute + L':' + p.second;
}

std::optional<WallClockTime> ParseSetName(const std::wstring& name) {
  if (name.size() != SetName(WallClockTime{}).size()) return std::nullopt;
  const BackupNameParts parts = SplitBackupName(name, false);
  const std::wstring* fields[] = {&parts.day, &parts.month, &parts.year, &parts.hour, &parts.minute, &parts.second};
  const size_t widths[] = {2, 2, 4, 2, 2, 2};
  int values[6];
  for (size_t i = 0; i < 6; ++i) {
    // The total length alone is not enough: "1_12_2025#100_48_05" also has 19 characters, but its
    // day is one digit wide and its hour three.
    const std::optional<int> value = fields[i]->size() == widths[i] ? ParseDecimal(*fields[i], 0, 9999) : std::nullopt;
    if (!value) return std::nullopt;
    values[i] = *value;
  }
  // The name starts with the day, WallClockTime with the year, hence the indexes 2, 1, 0.
  return WallClockTime{values[2], values[1], values[0], values[3], values[4], values[5]};
}

}  // namespace brv
