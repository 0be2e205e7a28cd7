#pragma once
// Program-wide values that every command shares; they live as long as the process.
#include <memory>
#include <string>

#include "app/settings_file.hpp"
#include "app/settings_migration.hpp"

namespace brv {

// Marks a folder of The Bat! that was not found. It is never shown: every use of a folder value
// tests whether that folder exists, which this value fails.
inline constexpr wchar_t kFolderNotFound[] = L"error";

struct SharedState {
  std::wstring AppDir;                        // the program's folder, with a trailing backslash
  std::unique_ptr<SettingsFile> SettingsIni;  // brv_settings.dat in AppDir
  std::wstring ClientProgDir;                 // The Bat!'s program folder in use, or kFolderNotFound
  std::wstring ClientMailDir;                 // The Bat!'s mail folder in use, or kFolderNotFound
  std::wstring VariableDir;                   // the user-defined folder, with a trailing backslash
  std::wstring AutoDir;                       // the standard backup folder as stored
  std::wstring BackupDir;                     // the folder of the backup set being written
  bool bUseStdDir = false;                    // mirror of STD_DIR_Checked
  bool bNoStatusMsg = false;                  // mirror of no_msg_check
  bool bCloseAfterBackup = false;             // mirror of close_tb_bck_check
  bool bAutoBackup = false;                   // an unattended daily run is in progress
  bool bSettingsOpen = false;                 // the settings panel is open or opening
};

// Opening names the file and creates nothing.
inline std::unique_ptr<SettingsFile> OpenSettingsFile(const std::wstring& appDir) {
  return std::make_unique<SettingsFile>(appDir + kSettingsFileName);
}

}  // namespace brv
