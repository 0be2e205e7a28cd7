#include "backup/backup_run.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "backup/backup_messages.hpp"
#include "backup/backup_sources.hpp"
#include "backup/completion_notice.hpp"
#include "backup/mail_client_closing.hpp"
#include "backup/operation_guard.hpp"
#include "backup/previous_set.hpp"
#include "backup/progress_handlers.hpp"
#include "backup/set_description.hpp"
#include "backup/set_layout.hpp"
#include "common/codepage.hpp"
#include "common/fill_in.hpp"
#include "common/path_rules.hpp"
#include "common/settings_keys.hpp"

namespace brv::backup {

namespace {

// A set folder that already exists belongs to another set; the run waits for the clock to
// give a new name rather than write over it.
constexpr int kNameRetries = 20;
constexpr int kNamePauseMs = 250;

// Rethrows the exception being handled to learn its type, so it may be called only from inside a
// catch block; elsewhere the bare throw ends the program.
std::wstring CurrentErrorMessage() {
  try {
    throw;
  } catch (const std::exception& e) {
    // Every error of the program carries its text in UTF-8.
    return Utf8ToWide(e.what());
  } catch (...) {
    return L"Unknown error";
  }
}

}  // namespace

bool BackupCommand::bck_saveClick() {
  OperationGuard guard(s_.operations, OperationKind::Backup);
  // Refused: the running command's report stays as it is.
  if (!guard.Held()) return false;
  report_ = {};
  report_.ran = true;
  if (const std::optional<std::wstring> refusal = s_.pendingRestore.Refusal()) {
    report_.outcome = history::RunOutcome::Skipped;
    report_.reason = *refusal;
    return false;
  }

  if (!s_.mailClient.IsInstalled()) {
    Tell(s_.messages.Text(Msg(L"MSG_32")));
    return false;
  }
  s_.dialog.SetStatusLine(s_.messages.Text(Msg(L"MSG_16")));
  const std::wstring& standardFolder = s_.state.AutoDir;
  const bool standardFolderThere = !standardFolder.empty() && s_.files.FolderExists(standardFolder);
  bool catalogued = false;
  // An unattended run always writes into the standard folder: the folder dialog holds what
  // its last use left, a set or the mail folder, and nobody is there to choose.
  if (standardFolderThere && (s_.state.bUseStdDir || s_.state.bAutoBackup)) {
    s_.dialog.SetFolder(standardFolder);
    catalogued = RunBackup(standardFolder);
  } else if (s_.state.bAutoBackup) {
    report_.outcome = history::RunOutcome::Skipped;
    report_.reason = FillIn(s_.messages.Text(Msg(L"HIST_NO_STD_DIR")), {WithoutTrailingBackslash(standardFolder)});
  } else if (const std::optional<FolderPicker::Choice> choice = s_.dialog.Choose()) {
    catalogued = RunBackup(choice->folder);
  } else {
    report_.outcome = history::RunOutcome::Cancelled;
  }
  s_.windows.CloseSettingsWindow();
  s_.windows.HideBackupList();
  return catalogued;
}

bool BackupCommand::RunBackup(const std::wstring& folder) {
  s_.state.BackupDir = CheckPfadEnd(folder);
  // A cancel left over from an earlier operation must not count against this set.
  s_.windows.ClearCancelRequest();
  bool catalogued = false;
  setFolderMade_ = false;
  linksNotFollowed_.clear();
  skippedFolders_.clear();
  grownFiles_.clear();
  reuseRefused_.clear();
  if (RefuseSetInsideSource() || !EnoughRoom()) return false;
  MailClientClosing closing;
  restartProblem_.reset();
  try {
    s_.messages.Show(s_.messages.Text(Msg(L"MSG_1")));
    closing = CloseBeforeWriting(s_.mailClient, s_.state.bAutoBackup, &s_.clock, s_.messages);
    if (!closing.mayWrite) {
      // Nothing was written. The window's user chose Cancel; an unattended run skips the day.
      report_.outcome = s_.state.bAutoBackup ? history::RunOutcome::Skipped : history::RunOutcome::Cancelled;
      report_.reason = closing.reason;
      s_.taskbar.SetProgress(0, 100);
      return false;
    }
    const int64_t startedMs = SteadyMilliseconds();
    const std::wstring setName = TakeSetName();
    s_.state.BackupDir = SetFolder(s_.state.BackupDir, setName);
    setFolderMade_ = true;
    report_.setFolder = WithoutTrailingBackslash(s_.state.BackupDir);
    s_.files.EnsureFolder(s_.state.BackupDir);
    const Outcome outcome = WriteSet();
    // The Bat!'s folders are no longer read: it comes back while the user reads the messages.
    StartMailClientAgain(closing);
    if (outcome == Outcome::Cancelled) {
      report_.outcome = history::RunOutcome::Cancelled;
      EndCancelled();
    } else if (outcome == Outcome::Completed) {
      // Every archive tested fine: the set is kept whatever becomes of its catalogue entry. A
      // set without a part that was asked for is kept too, but it is no complete backup.
      const bool incomplete = !report_.notBackedUp.empty();
      report_.outcome = incomplete ? history::RunOutcome::Incomplete : history::RunOutcome::Completed;
      setFolderMade_ = false;
      // A refused catalogue entry stays the settings file's error until the user is told of it.
      std::exception_ptr notRecorded;
      try {
        RecordSetInCatalogue(*s_.state.SettingsIni, setName, s_.state.BackupDir);
      } catch (...) {
        notRecorded = std::current_exception();
      }
      catalogued = !notRecorded;
      if (s_.state.bCloseAfterBackup) s_.windows.CloseMainWindow();
      if (notRecorded) TellNotRecorded(notRecorded);
      ShowLeftOut();
      if (incomplete) {
        ShowIncomplete();
      } else {
        ShowCompletionNotice(s_.systemMajorVersion, s_.notifier, s_.messages, s_.state.bNoStatusMsg,
                             CompletionDetails(s_.messages, report_.setFolder, report_.bytesWritten,
                                               static_cast<uint64_t>((SteadyMilliseconds() - startedMs) / 1000)));
      }
    }
  } catch (...) {
    report_.outcome = history::RunOutcome::Failed;
    StartMailClientAgain(closing);
    Tell(kExceptionPrefix + CurrentErrorMessage());
    // Half a set must not wait on disk to be taken for a backup.
    if (setFolderMade_) RecyclePartialSet();
  }
  // Said last, so that it is what the user reads when the run is over.
  if (restartProblem_) Tell(*restartProblem_);
  s_.taskbar.SetProgress(0, 100);
  return catalogued;
}

void BackupCommand::StartMailClientAgain(MailClientClosing& closing) {
  if (std::optional<std::wstring> problem = StartAgainAfter(closing, s_.mailClient, s_.messages))
    restartProblem_ = problem;
}

void BackupCommand::TellNotRecorded(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (...) {
    Tell(FillIn(s_.messages.Text(Msg(L"BCK_NOT_RECORDED")),
                {WithoutTrailingBackslash(s_.state.BackupDir), CurrentErrorMessage()}));
  }
}

std::wstring BackupCommand::TakeSetName() {
  // The catalogue is keyed by the name: a set of the same second in another base folder would
  // lose its entry to this one.
  const auto taken = [this](const std::wstring& name) {
    return s_.files.FolderExists(SetFolder(s_.state.BackupDir, name)) ||
           !s_.state.SettingsIni->ReadString(kCatalogueSection, name, L"").empty();
  };
  std::wstring name = SetName(s_.clock.Now());
  for (int attempt = 0; taken(name); ++attempt) {
    if (attempt == kNameRetries) {
      throw std::runtime_error(
          WideToUtf8(L"The backup folder \"" + SetFolder(s_.state.BackupDir, name) + L"\" already exists."));
    }
    s_.clock.Pause(kNamePauseMs);
    name = SetName(s_.clock.Now());
  }
  return name;
}

BackupCommand::Outcome BackupCommand::WriteSet() {
  const std::wstring& setFolder = s_.state.BackupDir;
  SetDescription description(setFolder, s_.state.SettingsIni->files());
  // The steps are counted as they stand now: a folder missing at its turn is left out and said.
  size_t total = 0, done = 0;
  for (const SourceStep& step : kSourceSteps)
    if ((s_.windows.*step.ticked)() && s_.files.FolderExists(s_.state.*step.folder)) ++total;
  struct StepReset {
    BackupWindows& windows;
    ~StepReset() { windows.ShowStep({}); }
  } stepReset{s_.windows};
  for (const SourceStep& step : kSourceSteps) {
    if (!(s_.windows.*step.ticked)()) continue;
    const std::wstring folder = s_.state.*step.folder;
    if (!s_.files.FolderExists(folder)) {
      Tell(s_.messages.Text(step.missing));
      LeaveOut(step.leftOut, folder);
      continue;
    }
    const std::wstring stepName =
        FillIn(s_.messages.Text(Msg(L"STEP_OF")),
               {std::to_wstring(++done), std::to_wstring(std::max(total, done)), s_.messages.Text(step.part)});
    const std::wstring testName = FillIn(s_.messages.Text(Msg(L"STEP_TEST")), {stepName});
    const std::wstring archive = setFolder + FileNamesOf(step.source).archive;
    s_.windows.ShowStep(stepName);
    s_.archiver.Pack(archive, folder, PreviousArchive(step, folder));
    for (const auto& link : s_.archiver.LinksNotFollowed()) linksNotFollowed_.push_back(link);
    for (const auto& skipped : s_.archiver.SkippedFolders()) skippedFolders_.push_back(skipped);
    for (const auto& grown : s_.archiver.GrownFiles()) grownFiles_.push_back(grown);
    for (const auto& refused : s_.archiver.ReuseRefused()) reuseRefused_.push_back(refused);
    bool again = false;
    for (;;) {
      report_.bytesRead += s_.archiver.BytesRead();
      report_.bytesWritten += s_.archiver.ArchiveBytes();
      report_.bytesReused += s_.archiver.BytesReused();
      s_.taskbar.SetProgress(0, 100);
      // A cancelled archive was rolled back to an empty one; the set would lie about its source.
      if (s_.windows.CancelRequested()) return Outcome::Cancelled;
      if (!again) description.RecordSource(step.source, folder);
      s_.windows.ShowStep(testName);
      if (s_.archiver.IsValidArchive(archive)) break;
      if (again || s_.archiver.BytesReused() == 0) {
        Tell(s_.messages.Text(Msg(L"MSG_29")));
        RecyclePartialSet();
        return Outcome::Invalid;
      }
      // Data taken over from the previous set failed the test: the archive is written again
      // from the files alone, and tested again. The first attempt counts for nothing.
      report_.bytesRead -= s_.archiver.BytesRead();
      report_.bytesWritten -= s_.archiver.ArchiveBytes();
      report_.bytesReused -= s_.archiver.BytesReused();
      s_.windows.ShowStep(stepName);
      s_.archiver.Pack(archive, folder, L"");
      again = true;
    }
  }
  const std::wstring registryFile = setFolder + kRegistryExportName;
  s_.registry.Export(registryFile);
  s_.windows.ProcessPendingMessages();
  if (!s_.files.FileExists(registryFile)) {
    report_.reason += std::wstring(report_.reason.empty() ? L"" : L"\r\n") + kRegistryExportFailed;
    s_.messages.ShowOkConfirmation(kRegistryExportFailed);
    LeaveOut(Msg(L"BCK_LEFT_OUT_REGISTRY"), L"");
  }
  description.RecordRegistryStep();
  if (s_.windows.CancelRequested()) return Outcome::Cancelled;
  return Outcome::Completed;
}

std::wstring BackupCommand::PreviousArchive(const SourceStep& step, const std::wstring& folder) {
  SettingsFile* settings = s_.state.SettingsIni;
  if (!settings) return {};
  try {
    if (!settings->ReadBool(kSettingsSection, kReuseKey, true)) return {};
    return PreviousArchiveOf(*settings, step.source, folder, s_.state.BackupDir);
  } catch (const std::exception&) {
    return {};  // without a previous archive the backup compresses everything, as it always could
  }
}

bool BackupCommand::RefuseSetInsideSource() {
  const std::wstring& base = s_.state.BackupDir;
  for (const SourceStep& step : kSourceSteps) {
    if (!(s_.windows.*step.ticked)()) continue;
    const std::wstring& source = s_.state.*step.folder;
    if (source.empty() || !s_.files.FolderExists(source) || !IsSameOrInside(base, source)) continue;
    Tell(FillIn(s_.messages.Text(Msg(L"BCK_INSIDE_SOURCE")),
                {WithoutTrailingBackslash(base), WithoutTrailingBackslash(source)}));
    return true;
  }
  return false;
}

bool BackupCommand::EnoughRoom() {
  uint64_t sources = 0;
  for (const SourceStep& step : kSourceSteps) {
    if (!(s_.windows.*step.ticked)()) continue;
    const std::wstring& folder = s_.state.*step.folder;
    if (!folder.empty() && s_.files.FolderExists(folder)) sources += s_.space.FolderBytes(folder);
  }
  const std::wstring base = WithoutTrailingBackslash(s_.state.BackupDir);
  const SpaceCheck check = CheckSpace(sources, s_.space.LastRatio(), s_.space.FreeBytes(base));
  if (check.verdict != SpaceVerdict::TooLittle) return true;
  const std::vector<std::wstring> figures{SizeText(check.needed), base, SizeText(check.available)};
  const std::wstring reason = FillIn(s_.messages.Text(Msg(L"BCK_NO_ROOM")), figures);
  if (!s_.state.bAutoBackup) {
    const std::wstring question = FillIn(s_.messages.Text(Msg(L"BCK_NO_ROOM_ASK")), figures);
    if (s_.messages.Ask(question)) return true;
  }
  // Nobody is there to answer for an unattended run; the history and the alert tell why.
  report_.outcome = s_.state.bAutoBackup ? history::RunOutcome::Skipped : history::RunOutcome::Cancelled;
  report_.reason = reason;
  return false;
}

void BackupCommand::ShowLeftOut() {
  if (!grownFiles_.empty()) {
    std::wstring text = s_.messages.Text(Msg(L"BCK_GROWN"));
    for (const auto& file : grownFiles_) text += L"\r\n" + file;
    Tell(text);
  }
  if (!reuseRefused_.empty()) {
    std::wstring text = s_.messages.Text(Msg(L"BCK_REUSE_REFUSED"));
    for (const auto& file : reuseRefused_) text += L"\r\n" + file;
    Tell(text);
  }
  if (linksNotFollowed_.empty() && skippedFolders_.empty()) return;
  std::wstring text = s_.messages.Text(Msg(L"BCK_LEFT_OUT"));
  const std::wstring link = s_.messages.Text(Msg(L"BCK_LINK_NOT_FOLLOWED"));
  const std::wstring skipped = s_.messages.Text(Msg(L"BCK_FOLDER_SKIPPED"));
  for (const auto& folder : skippedFolders_) text += L"\r\n" + folder + L" (" + skipped + L")";
  for (const auto& folder : linksNotFollowed_) text += L"\r\n" + folder + L" (" + link + L")";
  Tell(text);
}

void BackupCommand::LeaveOut(const lang::Message& source, const std::wstring& folder) {
  // A folder that discovery did not find is "error", which names nothing.
  const bool named = !folder.empty() && folder != L"error";
  const std::wstring what = s_.messages.Text(source);
  report_.notBackedUp.push_back(named ? what + L" " + WithoutTrailingBackslash(folder) : what);
}

void BackupCommand::ShowIncomplete() {
  std::wstring text = FillIn(s_.messages.Text(Msg(L"BCK_INCOMPLETE")), {report_.setFolder});
  for (const std::wstring& part : report_.notBackedUp) text += L"\r\n" + part;
  text += L"\r\n\r\n" + s_.messages.Text(Msg(L"BCK_INCOMPLETE_KEPT"));
  Tell(text);
}

void BackupCommand::RecyclePartialSet() {
  const std::wstring setFolder = WithoutTrailingBackslash(s_.state.BackupDir);
  s_.files.MoveFolderToRecycleBin(setFolder);
  Tell(FillIn(s_.messages.Text(Msg(L"BCK_RECYCLED")), {setFolder}));
}

void BackupCommand::EndCancelled() {
  Tell(s_.messages.Text(Msg(L"MSG_6")));
  s_.windows.HideProgressWindow();
  s_.windows.ShowMainWindow();
  s_.files.DeleteFolder(WithoutTrailingBackslash(s_.state.BackupDir));
}

// Adds the text to the report before showing the box, one message per line, so the reason is kept
// even when nobody reads the box.
void BackupCommand::Tell(const std::wstring& text) {
  if (!report_.reason.empty()) report_.reason += L"\r\n";
  report_.reason += text;
  s_.messages.Show(text);
}

}  // namespace brv::backup
