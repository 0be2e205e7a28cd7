#pragma once
// Program-wide values that the main window's commands share; they live as long as the process.
// Subsystems get only their part: the backup command its BackupState.
#include <memory>
#include <string>

#include "app/settings_migration.hpp"
#include "backup/backup_state.hpp"
#include "ini/settings_file.hpp"

namespace brv {

// Marks a folder of The Bat! that was not found. It is never shown: every use of a folder value
// tests whether that folder exists, which this value fails.
inline constexpr wchar_t kFolderNotFound[] = L"error";

struct SharedState : backup::BackupState {
  std::wstring AppDir;                         // the program's folder, with a trailing backslash
  std::unique_ptr<SettingsFile> settingsFile;  // brv_settings.dat in AppDir; SettingsIni points to it
  bool bSettingsOpen = false;                  // the main window's own: its settings panel is open or opening
};

// Opening names the file and creates nothing.
inline void OpenSettingsFile(SharedState& state, FileStore& files) {
  state.settingsFile = std::make_unique<SettingsFile>(state.AppDir + kSettingsFileName, files);
  state.SettingsIni = state.settingsFile.get();
}

}  // namespace brv
