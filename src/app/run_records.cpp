/*
 * Builds the history lines that follow a backup and applies the retention rule in between.
 * BackupRunEntry extends the fields ReportEntry fills with the byte counts, and RetentionEntry
 * turns one removed set into a line of its own.
 */
#include "app/run_records.hpp"

#include "catalogue/settings_catalogue_store.hpp"
#include "restore/settings_check_marks.hpp"
#include "ini/settings_file.hpp"

namespace brv {

history::RunEntry BackupRunEntry(const backup::BackupReport& report, history::RunKind kind, const WallClockTime& start,
                                 uint64_t seconds) {
  history::RunEntry entry = ReportEntry(kind, start, seconds, report);
  entry.bytesRead = report.bytesRead;
  entry.bytesWritten = report.bytesWritten;
  entry.bytesReused = report.bytesReused;
  return entry;
}

catalogue::RetentionOutcome ApplyRetentionAfterBackup(const backup::BackupReport& report, bool catalogued,
                                                      SettingsFile* settings, catalogue::CatalogueDisk& disk,
                                                      const std::wstring& standardFolder, const WallClockTime& now) {
  if (!catalogued || !report.ran || report.outcome != history::RunOutcome::Completed || !settings) return {};
  try {
    const catalogue::RetentionSettings rule = catalogue::ReadRetentionPolicy(*settings);
    // Returned before the catalogue store is opened, so a refused setting removes nothing.
    if (rule.refusedSetting) return {{}, rule.refusedSetting};
    if (rule.policy.mode == catalogue::KeepMode::All) return {};
    catalogue::SettingsCatalogueStore store(*settings);
    const size_t slash = report.setFolder.find_last_of(L"\\/");
    // The last part of the path names the new set for the rule: "D:\Sets\A1" gives "A1". A path
    // ending in a separator would give an empty name.
    const std::wstring justMade = slash == std::wstring::npos ? report.setFolder : report.setFolder.substr(slash + 1);
    return catalogue::ApplyRetention(store, disk, rule, catalogue::ReadKeepMarks(*settings),
                                     catalogue::ReadDamagedSetNames(*settings), standardFolder, justMade, now);
  } catch (...) {
    // The next backup tries again.
    return {};
  }
}

// bytesWritten carries the bytes freed here, so HistoryLine prints them as the size. The duration
// is not set, and HistoryLine leaves it out for this kind.
history::RunEntry RetentionEntry(const catalogue::RemovedSet& set, const WallClockTime& now) {
  history::RunEntry entry;
  entry.start = now;
  entry.kind = history::RunKind::Retention;
  entry.outcome = history::RunOutcome::Removed;
  entry.setFolder = set.folder;
  entry.bytesWritten = set.bytesFreed;
  return entry;
}

}  // namespace brv
