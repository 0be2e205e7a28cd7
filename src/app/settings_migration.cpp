/*
 * Hands the move to the file store as a single call, with the same file name in both folders and
 * no existence test of its own beforehand.
 */
#include "app/settings_migration.hpp"

namespace brv {

bool MigrateSettingsFile(FileStore& files, const std::wstring& oldFolder, const std::wstring& appDir) {
  return files.MoveWithoutReplacing(oldFolder + kSettingsFileName, appDir + kSettingsFileName);
}

}  // namespace brv
