#pragma once
// The backup command put together for the real windows: the main window's archive component
// with its four event handlers, and the run over the system's adapters.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backup/backup_ports.hpp"
#include "backup/backup_run.hpp"
#include "backup/backup_state.hpp"
#include "lang/lang_system.hpp"
#include "ui/window.hpp"
#include "zip/zip_archiver.hpp"

namespace brv::backup {

// What the controller needs from the main controller; the windows stay the main controller's.
struct BackupWindowParts {
  BackupState& state;
  lang::Tlang_system& lang;
  ui::Window& mainWindow;
  ui::Window& progressWindow;
  bool& bCancel;                              // the progress window's cancel request
  std::function<void()> closeSettingsWindow;  // the settings arrow's action, when it is open
  std::function<void()> hideBackupList;
  std::function<void()> closeMainWindow;      // the main window's close action
  FolderDialog& dirDialog;                    // the main window's one shared folder browser
  std::wstring historyFile;                   // the run history, for the estimate before a run
  // A restore cut short, settled or refused before the run: why not, as the user was told.
  std::function<std::optional<std::wstring>()> pendingRestore;
};

class BackupController {
 public:
  explicit BackupController(BackupWindowParts parts);
  ~BackupController();
  BackupController(const BackupController&) = delete;
  BackupController& operator=(const BackupController&) = delete;

  // Runs `operation` over the backup command; the main window's close that the command asks
  // for comes once the operation has ended, since closing releases the settings file.
  void Run(const std::function<void(BackupCommand& command)>& operation);
  // The messages the command shows, in the main window's language.
  lang::Messages& Messages();

  // For a program that is ending: a completion notice still on screen gets its time first, a
  // little longer from its start than the system shows notifications, so that it does not
  // vanish with the program.
  void AwaitCompletionNotice();

  // The main window's archive component, with the program's settings and the progress
  // handlers attached; the restore uses it too.
  zip::TZipArchiver& Archiver() { return archiver_; }

 private:
  struct Adapters;
  zip::TZipArchiver archiver_;
  std::unique_ptr<Adapters> adapters_;
};

}  // namespace brv::backup
