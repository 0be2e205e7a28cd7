// The retention rule after a backup: sets it removes go for good, each with a line in the run
// history.
#include "app/win/tb_form.hpp"
#include "backup/win/backup_controller.hpp"
#include "catalogue/retention_run.hpp"
#include "catalogue/settings_catalogue_store.hpp"
#include "catalogue/settings_check_marks.hpp"
#include "catalogue/win/windows_restore_disk.hpp"
#include "ini/settings_file.hpp"

namespace brv {

std::vector<catalogue::RemovedSet> Ttb_form::ApplyRetentionRule(bool catalogued) {
  // Only a set that was written, tested and catalogued lets older ones go: after a failure, a
  // cancel or a full disk the sets on disk are all the user has.
  const backup::BackupReport& report = backup_->LastReport();
  if (!catalogued || !report.ran || report.outcome != history::RunOutcome::Completed || !state_.SettingsIni)
    return {};
  try {
    SettingsFile& settings = *state_.SettingsIni;
    const catalogue::RetentionPolicy policy = catalogue::ReadRetentionPolicy(settings);
    if (policy.mode == catalogue::KeepMode::All) return {};
    catalogue::SettingsCatalogueStore store(settings);
    catalogue::WindowsRestoreDisk disk(settings.files());
    const size_t slash = report.setFolder.find_last_of(L"\\/");
    const std::wstring justMade = slash == std::wstring::npos ? report.setFolder : report.setFolder.substr(slash + 1);
    return catalogue::ApplyRetention(store, disk, policy, catalogue::ReadKeepMarks(settings),
                                     catalogue::ReadDamagedSetNames(settings), state_.AutoDir, justMade,
                                     BeginRun().time);
  } catch (...) {
    // An unreadable catalogue leaves every set where it is; the next backup tries again.
    return {};
  }
}

void Ttb_form::RecordRetention(const std::vector<catalogue::RemovedSet>& removed) {
  for (const catalogue::RemovedSet& set : removed) {
    history::RunEntry entry;
    entry.start = BeginRun().time;
    entry.kind = history::RunKind::Retention;
    entry.outcome = history::RunOutcome::Removed;
    entry.setFolder = set.folder;
    entry.bytesWritten = set.bytesFreed;
    RecordRun(entry, false);
  }
}

}  // namespace brv
