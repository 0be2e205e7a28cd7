#include "app/backup_operation.hpp"

#include "app/run_records.hpp"
#include "backup/space_estimate.hpp"
#include "common/fill_in.hpp"

namespace brv {

namespace {

// Said at the moment the sets go, so that nothing is deleted without saying what.
void TellRemoved(backup::BackupMessages& messages, const std::vector<catalogue::RemovedSet>& removed) {
  if (removed.empty()) return;
  std::wstring text = messages.Text(L"BCK_RETENTION_REMOVED",
                                    L"Die Aufbewahrungsregel hat diese Backups endg\u00fcltig gel\u00f6scht:");
  for (const catalogue::RemovedSet& set : removed)
    text += L"\r\n" + FillIn(messages.Text(L"BCK_RETENTION_FREED", L"%1 (%2 frei geworden)"),
                             {set.folder, backup::SizeText(set.bytesFreed)});
  messages.Show(text);
}

}  // namespace

BackupOperationResult RunBackupOperation(const BackupOperationParts& parts, history::RunKind kind) {
  BackupOperationResult result;
  const WallClockTime start = parts.clock.clock.Now();
  const uint64_t startTicks = parts.clock.ticks();
  result.catalogued = parts.command.bck_saveClick();
  result.report = parts.command.LastReport();
  // Refused while another operation ran: that one records itself.
  if (!result.report.ran) return result;
  result.removed = ApplyRetentionAfterBackup(result.report, result.catalogued, parts.settings, parts.disk,
                                             parts.standardFolder(), parts.clock.clock.Now());
  parts.recorder.Record(BackupRunEntry(result.report, kind, start, (parts.clock.ticks() - startTicks) / 1000));
  for (const catalogue::RemovedSet& set : result.removed) parts.recorder.Record(RetentionEntry(set, parts.clock.clock.Now()));
  // The lines are written before the box, which waits for the user.
  TellRemoved(parts.messages, result.removed);
  return result;
}

}  // namespace brv
