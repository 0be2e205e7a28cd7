#pragma once
// The backup list panel's commands put together for the real windows: filling the list,
// restore, check, delete and search over the system's adapters.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backup/backup_ports.hpp"
#include "restore/restore_command.hpp"
#include "restore/set_check.hpp"
#include "lang/lang_system.hpp"
#include "ui/window.hpp"

namespace brv {
class SettingsFile;
}
namespace brv::zip {
class TZipArchiver;
}

namespace brv::catalogue {

// What the controller needs from the main controller; the windows stay the main controller's.
struct CatalogueWindowParts {
  std::function<SettingsFile&()> settings;  // brv_settings.dat, whose section BCK is the catalogue
  lang::Tlang_system& lang;
  ui::Window& mainWindow;
  ui::Window& progressWindow;
  const bool& bCancel;                     // the progress window's cancel request
  backup::FolderDialog& dirDialog;         // the main window's one shared folder browser
  zip::TZipArchiver& archiver;             // the main window's archive component, handlers attached
  std::function<void()> toggleBackupList;  // bck_restoreClick
  std::function<void()> hideBackupList;
  std::wstring journalFile;  // the restore's journal, beside the settings file
  std::function<std::wstring()> standardFolder;  // AutoDir, where the next backup goes
};

class CatalogueController {
 public:
  explicit CatalogueController(CatalogueWindowParts parts);
  ~CatalogueController();
  CatalogueController(const CatalogueController&) = delete;
  CatalogueController& operator=(const CatalogueController&) = delete;

  void read_data();
  // How the restore ended, for the run history.
  RestoreReport restore_bck_buttonClick();
  void del_backup_buttonClick();
  // Marks the selected set to keep, or takes its mark away.
  void keep_backup_buttonClick();
  // Reads every archive of the selected set back; how it ended, for the run history.
  CheckReport check_backup_buttonClick();
  void search_backupClick();
  // At start-up: a restore that was cut short is found, and the user chooses how it ends.
  void RecoverInterruptedRestore();
  // Before a backup: a restore cut short is settled as at start-up, or, for an unattended run
  // that nobody answers, refused. Why the backup may not run, as the user was told.
  std::optional<std::wstring> PendingRestoreRefusal(bool unattended);

 private:
  struct Adapters;
  std::unique_ptr<Adapters> adapters_;
};

}  // namespace brv::catalogue
