#include "app/backup_operation.hpp"

#include "app/app_messages.hpp"
#include "app/run_records.hpp"
#include "backup/space_estimate.hpp"
#include "common/fill_in.hpp"

namespace brv {

namespace {

// Said at the moment the sets go, so that nothing is deleted without saying what.
void TellRemoved(lang::Messages& messages, const std::vector<catalogue::RemovedSet>& removed) {
  if (removed.empty()) return;
  std::wstring text = messages.Text(Msg(L"BCK_RETENTION_REMOVED"));
  for (const catalogue::RemovedSet& set : removed)
    text +=
        L"\r\n" + FillIn(messages.Text(Msg(L"BCK_RETENTION_FREED")), {set.folder, backup::SizeText(set.bytesFreed)});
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
  result.retention = ApplyRetentionAfterBackup(result.report, result.catalogued, parts.settings, parts.disk,
                                               parts.standardFolder(), parts.clock.clock.Now());
  std::wstring ruleOff;
  if (result.retention.refusedSetting) {
    ruleOff = FillIn(parts.messages.Text(Msg(L"BCK_RETENTION_OFF")), {*result.retention.refusedSetting});
    result.report.reason += (result.report.reason.empty() ? L"" : L"\r\n") + ruleOff;
  }
  const history::RunEntry line =
      BackupRunEntry(result.report, kind, start, (parts.clock.ticks() - startTicks) / 1000);
  parts.recorder.Record(line);
  for (const catalogue::RemovedSet& set : result.retention.removed)
    parts.recorder.Record(RetentionEntry(set, parts.clock.clock.Now()));
  // The lines are written before the boxes, which wait for the user.
  if (!ruleOff.empty()) {
    parts.recorder.Alert(line);
    parts.messages.Show(ruleOff);
  }
  TellRemoved(parts.messages, result.retention.removed);
  return result;
}

}  // namespace brv
