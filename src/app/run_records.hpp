#pragma once
// What follows a backup command, the same for the window and the command line: the retention
// rule, and the run history's lines of the backup and of the sets the rule removed.
#include <string>
#include <vector>

#include "backup/backup_run.hpp"
#include "catalogue/catalogue_ports.hpp"
#include "catalogue/retention_run.hpp"
#include "history/run_entry.hpp"

namespace brv {

class SettingsFile;

// The backup's line; `seconds` is how long the command took.
history::RunEntry BackupRunEntry(const backup::BackupReport& report, history::RunKind kind, const WallClockTime& start,
                                 uint64_t seconds);

// The retention rule after a backup command. Only a set that was written, tested and
// catalogued, and holds all it was asked to, lets older ones go: after a failure, a cancel, a
// full disk or a missing source the sets on disk are all the user has. A stored value the rule
// refuses is handed back. Never throws: an unreadable catalogue leaves every set in place.
catalogue::RetentionOutcome ApplyRetentionAfterBackup(const backup::BackupReport& report, bool catalogued,
                                                             SettingsFile* settings, catalogue::CatalogueDisk& disk,
                                                             const std::wstring& standardFolder,
                                                             const WallClockTime& now);

// A run's line from its report (a backup's, a restore's or a check's); `seconds` is how long
// it took.
template <typename Report>
history::RunEntry ReportEntry(history::RunKind kind, const WallClockTime& start, uint64_t seconds,
                                    const Report& report) {
  history::RunEntry entry;
  entry.start = start;
  entry.kind = kind;
  entry.outcome = report.outcome;
  entry.setFolder = report.setFolder;
  entry.durationSeconds = seconds;
  entry.reason = report.reason;
  return entry;
}

// The line of one set the rule removed.
history::RunEntry RetentionEntry(const catalogue::RemovedSet& set, const WallClockTime& now);

}  // namespace brv
