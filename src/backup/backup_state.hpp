#pragma once
// The values the backup command reads and leaves behind. The main window's controller owns
// them and keeps the folders and ticks current while the program runs.
#include <string>

#include "ini/settings_file.hpp"

namespace brv::backup {

struct BackupState {
  SettingsFile* SettingsIni = nullptr;  // the settings file; its catalogue lists every completed set
  std::wstring ClientProgDir;           // The Bat!'s program folder in use, or one that does not exist
  std::wstring ClientMailDir;           // The Bat!'s mail folder in use, or one that does not exist
  std::wstring VariableDir;             // the user-defined folder, with a trailing backslash
  std::wstring AutoDir;                 // the standard backup folder as stored
  std::wstring BackupDir;               // the folder of the backup set being written
  bool bUseStdDir = false;              // mirror of STD_DIR_Checked
  bool bNoStatusMsg = false;            // mirror of no_msg_check
  bool bCloseAfterBackup = false;       // mirror of close_tb_bck_check
  bool bAutoBackup = false;             // an unattended daily run is in progress
};

}  // namespace brv::backup
