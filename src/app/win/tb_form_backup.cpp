// The backup command of the main window: bck_save, the daily run's door to the same operation,
// and the archive component it drives.
#include "app/backup_operation.hpp"
#include "app/win/tb_form.hpp"
#include "backup/win/backup_controller.hpp"
#include "backup/win/system_ports.hpp"
#include "app/win/catalogue_controller.hpp"
#include "restore/win/windows_restore_disk.hpp"
#include "history/run_history.hpp"
#include "ini/settings_file.hpp"

namespace brv {

void Ttb_form::CreateBackupController() {
  backup_ = std::make_unique<backup::BackupController>(backup::BackupWindowParts{
      state_, lang_system_, main_, frmProgress_.window(), frmProgress_.bCancel,
      [this] {
        CloseSettingsPanel();
      },
      [this] { HideBackupList(); },
      [this] { close_labelClick(); }, Dir_Dialog, state_.AppDir + history::kHistoryFileName,
      // Nobody answers for the daily run: it is refused, and its alert says why.
      [this]() -> std::optional<std::wstring> {
        return catalogue_ ? catalogue_->PendingRestoreRefusal(state_.bAutoBackup) : std::nullopt;
      }});
}

void Ttb_form::bck_saveClick() { RunBackupOperation(history::RunKind::Manual); }

RunClock Ttb_form::RunClockOf(backup::Clock& clock) { return {clock, [] { return ::GetTickCount64(); }}; }

RunRecorder Ttb_form::Recorder() {
  return RunRecorder([this](const history::RunEntry& entry) { RecordRun(entry); },
                     [this](const history::RunEntry& entry) {
                       const bool unattended =
                           entry.kind == history::RunKind::Daily || entry.kind == history::RunKind::CatchUp;
                       if (unattended) RaiseRunAlert(entry.start, entry.outcome, history::FlattenField(entry.reason));
                     });
}

bool Ttb_form::RunBackupOperation(history::RunKind kind) {
  bool catalogued = false;
  backup_->Run([&](backup::BackupCommand& command) {
    if (!state_.SettingsIni) return;
    backup::SystemClock clock;
    catalogue::WindowsRestoreDisk disk(state_.SettingsIni->files());
    catalogued = brv::RunBackupOperation({command, backup_->Messages(), RunClockOf(clock), Recorder(), disk,
                                          state_.SettingsIni, [this] { return state_.AutoDir; }},
                                         kind)
                     .catalogued;
  });
  return catalogued;
}

void Ttb_form::AwaitCompletionNotice() {
  // A hidden window of a program that has ended for the user would be found by name instead
  // of a new copy's.
  if (HWND progress = frmProgress_.window().hwnd()) ::DestroyWindow(progress);
  if (backup_) backup_->AwaitCompletionNotice();
}

}  // namespace brv
