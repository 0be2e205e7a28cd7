// The backup list panel's commands: filling the list, restore, check, delete and search.
#include "app/run_records.hpp"
#include "app/win/tb_form.hpp"
#include "backup/win/backup_controller.hpp"
#include "backup/win/system_ports.hpp"
#include "app/win/catalogue_controller.hpp"

namespace brv {

void Ttb_form::CreateCatalogueController() {
  catalogue_ = std::make_unique<catalogue::CatalogueController>(catalogue::CatalogueWindowParts{
      [this]() -> SettingsFile& { return *state_.SettingsIni; }, lang_system_, main_, frmProgress_.window(),
      frmProgress_.bCancel, Dir_Dialog, backup_->Archiver(), [this] { bck_restoreClick(); },
      [this] { HideBackupList(); }, state_.AppDir + catalogue::kJournalFileName,
      [this] { return state_.AutoDir; }});
}

void Ttb_form::read_data() { catalogue_->read_data(); }
void Ttb_form::restore_bck_buttonClick() {
  backup::SystemClock clock;
  RunRecorded<catalogue::RestoreReport>(history::RunKind::Restore, RunClockOf(clock), Recorder(),
                                        [this] { return catalogue_->restore_bck_buttonClick(); });
}
void Ttb_form::check_backup_buttonClick() {
  backup::SystemClock clock;
  RunRecorded<catalogue::CheckReport>(history::RunKind::Check, RunClockOf(clock), Recorder(),
                                      [this] { return catalogue_->check_backup_buttonClick(); });
}
void Ttb_form::RecoverInterruptedRestore() { catalogue_->RecoverInterruptedRestore(); }
void Ttb_form::del_backup_buttonClick() { catalogue_->del_backup_buttonClick(); }
void Ttb_form::keep_backup_buttonClick() { catalogue_->keep_backup_buttonClick(); }
void Ttb_form::search_backupClick() { catalogue_->search_backupClick(); }

}  // namespace brv
