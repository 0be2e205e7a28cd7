#pragma once
// The date parts of a set name such as 14_12_2025#10_48_05, and the list caption built from them.
#include <string>

namespace brv {

struct BackupNameParts {
  std::wstring day, month, year, hour, minute, second;
};

// Separators are searched from the left; a missing one leaves its part empty and the rest whole.
// With `trim`, day to minute lose leading and trailing characters up to code 32.
BackupNameParts SplitBackupName(const std::wstring& name, bool trim);

// "day.month.year hour:minute:second".
std::wstring BackupCaption(const BackupNameParts& parts);

}  // namespace brv
