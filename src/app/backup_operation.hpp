#pragma once
// The backup as one operation behind the window's button, the daily run and the command line:
// the command (one operation at a time, a restore cut short first, the room on the target, the
// set), then the retention rule, each removal said as it happens, and the run history's lines,
// which raise the alert of an unattended run. A door adds only who answers the questions and
// where progress and messages go.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/run_recorder.hpp"
#include "backup/backup_run.hpp"
#include "catalogue/catalogue_ports.hpp"
#include "catalogue/retention_run.hpp"
#include "history/run_entry.hpp"

namespace brv {

class SettingsFile;

struct BackupOperationParts {
  backup::BackupCommand& command;
  lang::Messages& messages;  // the same the command tells the user through
  RunClock clock;
  const RunRecorder& recorder;
  catalogue::CatalogueDisk& disk;
  SettingsFile* settings;
  // Read when the rule runs: the window reloads its settings while a backup runs.
  std::function<std::wstring()> standardFolder;
};

struct BackupOperationResult {
  bool catalogued = false;
  backup::BackupReport report;
  catalogue::RetentionOutcome retention;
};

BackupOperationResult RunBackupOperation(const BackupOperationParts& parts, history::RunKind kind);

}  // namespace brv
