// The retention rule after a backup: sets it removes go for good, each with a line in the run
// history.
#include "app/run_records.hpp"
#include "app/win/tb_form.hpp"
#include "backup/win/backup_controller.hpp"
#include "catalogue/win/windows_restore_disk.hpp"
#include "ini/settings_file.hpp"

namespace brv {

std::vector<catalogue::RemovedSet> Ttb_form::ApplyRetentionRule(bool catalogued) {
  if (!state_.SettingsIni) return {};
  catalogue::WindowsRestoreDisk disk(state_.SettingsIni->files());
  return ApplyRetentionAfterBackup(backup_->LastReport(), catalogued, state_.SettingsIni, disk, state_.AutoDir,
                                   BeginRun().time);
}

void Ttb_form::RecordRetention(const std::vector<catalogue::RemovedSet>& removed) {
  for (const catalogue::RemovedSet& set : removed) RecordRun(RetentionEntry(set, BeginRun().time), false);
}

}  // namespace brv
