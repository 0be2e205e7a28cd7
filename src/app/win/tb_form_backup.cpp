// The backup command of the main window: bck_save and the archive component it drives.
#include "app/win/tb_form.hpp"
#include "backup/operation_guard.hpp"
#include "backup/win/backup_controller.hpp"
#include "catalogue/retention_run.hpp"
#include "history/run_history.hpp"

namespace brv {

void Ttb_form::CreateBackupController() {
  backup_ = std::make_unique<backup::BackupController>(backup::BackupWindowParts{
      state_, lang_system_, main_, frmProgress_.window(), frmProgress_.bCancel,
      [this] {
        CloseSettingsPanel();
      },
      [this] { HideBackupList(); },
      [this] { close_labelClick(); }, Dir_Dialog, state_.AppDir + history::kHistoryFileName});
}

void Ttb_form::bck_saveClick() {
  // A click refused while another operation runs is no run of its own.
  const bool refused = backup::OperationGuard::Busy();
  const RunStart start = BeginRun();
  const bool catalogued = backup_->bck_saveClick();
  if (refused) return;
  const std::vector<catalogue::RemovedSet> removed = ApplyRetentionRule(catalogued);
  RecordBackupRun(history::RunKind::Manual, start);
  RecordRetention(removed);
}

void Ttb_form::AwaitCompletionNotice() {
  // A hidden window of a program that has ended for the user would be found by name instead
  // of a new copy's.
  if (HWND progress = frmProgress_.window().hwnd()) ::DestroyWindow(progress);
  if (backup_) backup_->AwaitCompletionNotice();
}

}  // namespace brv
