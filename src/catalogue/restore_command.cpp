/*
 * Runs a restore from the choice of the set folder to the closing message, and tells the caller
 * how it went in a report. The order carries the protection: archives are checked before the mail
 * client is closed, everything is unpacked beside the targets before a folder is swapped, and the
 * old content is disposed of only after every swap has worked. Each early return leaves the report
 * as filled up to that point.
 */
#include "catalogue/restore_command.hpp"

#include "backup/operation_guard.hpp"
#include "catalogue/restore_messages.hpp"
#include "catalogue/restore_plan.hpp"
#include "catalogue/restore_transaction.hpp"

namespace brv::catalogue {

namespace {

std::wstring Text(const CatalogueMessages& messages, const MessageText& text, const std::vector<std::wstring>& args = {}) {
  return FormatMessage(messages.Text(text.id, text.builtIn), args);
}

}  // namespace

RestoreReport RestoreSet(const ListRow* selected, RestoreServices s) {
  RestoreReport report;
  if (!selected) return report;
  // Held until the function returns, so it spans the dialogs as well as the disk work.
  backup::OperationGuard guard;
  if (!guard.Held()) return report;

  s.chooser.SetStatusLine(Text(s.messages, kChooseSetFolder));
  s.chooser.SetFolder(selected->folder);
  const std::optional<FolderChooser::Choice> choice = s.chooser.Choose();
  if (!choice) return report;
  const std::wstring setFolder = WithTrailingBackslash(choice->folder);
  // A folder without the description file is no set: the report is returned without being marked
  // as run.
  if (!s.disk.FileExists(setFolder + kInfoFileName)) {
    s.windows.ToggleBackupList();
    return report;
  }
  report.ran = true;
  report.setFolder = choice->folder;

  std::vector<RestoreStep> steps = ReadRestoreSteps(s.disk, setFolder);
  if (const std::optional<std::wstring> problem = CheckRestoreSteps(steps, s.disk, s.archives, s.messages)) {
    s.messages.Show(*problem);
    report.reason = *problem;
    return report;
  }

  s.messages.Show(Text(s.messages, kMailClientClosing));
  s.windows.CloseMailClient();

  // Keeps pointers into steps, so that vector must stay unchanged from here on. Its destructor
  // removes the unpacked copies on every return before a completed swap.
  RestoreTransaction transaction(s.disk, s.archives, s.messages, s.journal);
  std::wstring message;
  switch (transaction.Stage(steps, message)) {
    case RestoreTransaction::StageOutcome::Staged:
      break;
    case RestoreTransaction::StageOutcome::Cancelled:
      // A cancel ends the whole restore; the list stays open for another try.
      s.messages.Show(Text(s.messages, kCancelled));
      s.windows.ReturnToMainWindow();
      report.outcome = history::RunOutcome::Cancelled;
      report.reason = Text(s.messages, kCancelled);
      return report;
    case RestoreTransaction::StageOutcome::Failed:
      s.windows.ReturnToMainWindow();
      s.messages.Show(message);
      report.reason = message;
      return report;
  }
  if (transaction.Swap(message) != RestoreTransaction::SwapOutcome::Swapped) {
    s.messages.Show(message);
    report.reason = message;
    return report;
  }
  // Must follow a successful swap, because a failed one is undone from these previous folders.
  const std::vector<std::wstring> leftovers = transaction.DisposePrevious();

  if (s.messages.Ask(Text(s.messages, kImportRegistryQuestion))) s.windows.ImportRegistryFile(setFolder + kRegistryExportFile);

  std::wstring done = Text(s.messages, kRestored);
  for (const RestoreStep& step : steps)
    if (step.Skipped()) done += L"\r\n" + Text(s.messages, kStepSkipped, {step.Label()});
  for (const std::wstring& line : leftovers) done += L"\r\n" + line;
  s.messages.Show(done);
  s.windows.HideBackupList();
  report.outcome = history::RunOutcome::Completed;
  // The first line only says it worked; the rest is what was left out.
  const size_t firstBreak = done.find(L"\r\n");
  // Skips the two characters of the line break: from "A\r\nB" the reason is "B". Without a break
  // no reason is set.
  if (firstBreak != std::wstring::npos) report.reason = done.substr(firstBreak + 2);
  return report;
}

}  // namespace brv::catalogue
