#include "restore/restore_command.hpp"

#include <algorithm>

#include "backup/mail_client_closing.hpp"
#include "backup/operation_guard.hpp"
#include "restore/mail_folders.hpp"
#include "restore/restore_confirmation.hpp"
#include "restore/restore_elsewhere.hpp"
#include "restore/restore_messages.hpp"
#include "restore/restore_parts.hpp"
#include "restore/restore_plan.hpp"
#include "restore/restore_transaction.hpp"

namespace brv::catalogue {

namespace {

// The set's registry export as read once before the confirmation: the bytes to import, or the
// line that says why nothing will be imported.
struct RegistryPlan {
  std::string bytes;
  std::wstring problem;
  bool Importable() const { return problem.empty(); }
};

RegistryPlan PlanRegistry(RestoreDisk& disk, const std::wstring& setFolder, const lang::Messages& messages) {
  const std::wstring file = setFolder + kRegistryExportFile;
  RegistryPlan plan;
  FileReadResult read = disk.ReadFile(file);
  if (read.status == FileReadResult::Status::missing) {
    plan.problem = Text(messages, kRegistryMissing, {file});
    return plan;
  }
  if (read.status != FileReadResult::Status::ok) {
    plan.problem = Text(messages, kRegistryUnreadable, {file, read.reason});
    return plan;
  }
  const registry::ImportCheck check = registry::CheckImportFile(read.bytes);
  switch (check.verdict) {
    case registry::ImportCheck::Verdict::Accepted:
      plan.bytes = std::move(read.bytes);
      break;
    case registry::ImportCheck::Verdict::ForeignKey:
      plan.problem = Text(messages, kRegistryForeignKey, {file, check.detail});
      break;
    case registry::ImportCheck::Verdict::NotAnExport:
      plan.problem = Text(messages, kRegistryNotExport, {file, check.detail});
      break;
  }
  return plan;
}

std::wstring ImportFailure(const registry::ImportResult& result, const lang::Messages& messages) {
  switch (result.status) {
    case registry::ImportResult::Status::Imported:
      return {};
    case registry::ImportResult::Status::Failed:
      return Text(messages, kRegistryFailed, {std::to_wstring(result.exitCode)});
    case registry::ImportResult::Status::TimedOut:
      return Text(messages, kRegistryTimedOut);
    case registry::ImportResult::Status::NotStarted:
      break;
  }
  return Text(messages, kRegistryNotStarted);
}

// Names each archive's step in the progress window as its extraction begins.
class CountedArchives : public RestoreArchives {
 public:
  CountedArchives(RestoreArchives& archives, RestoreWindows& windows, const std::vector<RestoreStep>& steps,
                  const lang::Messages& messages)
      : archives_(archives), windows_(windows), steps_(steps), messages_(messages) {
    for (const RestoreStep& step : steps_) total_ += step.Skipped() ? 0 : 1;
  }
  ArchiveSummary Inspect(const std::wstring& archive) override { return archives_.Inspect(archive); }
  Extraction Extract(const std::wstring& archive, const std::wstring& folder) override {
    ShowStepOf(archive);
    return archives_.Extract(archive, folder);
  }
  ArchiveSummary InspectFolder(const std::wstring& archive, const std::wstring& inside) override {
    return archives_.InspectFolder(archive, inside);
  }
  Extraction ExtractFolder(const std::wstring& archive, const std::wstring& inside, const std::wstring& folder) override {
    ShowStepOf(archive);
    return archives_.ExtractFolder(archive, inside, folder);
  }
  std::vector<std::pair<std::wstring, std::uint64_t>> Members(const std::wstring& archive) override {
    return archives_.Members(archive);
  }

 private:
  // Several steps may read one archive, one folder each; each counts once as it begins.
  void ShowStepOf(const std::wstring& archive) {
    for (const RestoreStep& step : steps_)
      if (step.archive == archive && !step.Skipped()) {
        windows_.ShowStep(Text(messages_, kStepOfSteps, {std::to_wstring(++done_), std::to_wstring(total_),
                                                         PartName(messages_, PartOfStepKey(step.key))}));
        return;
      }
  }

  RestoreArchives& archives_;
  RestoreWindows& windows_;
  const std::vector<RestoreStep>& steps_;
  const lang::Messages& messages_;
  size_t total_ = 0, done_ = 0;
};

}  // namespace

RestoreReport RestoreSet(const ListRow* selected, RestoreServices s) {
  RestoreReport report;
  if (!selected) return report;
  backup::OperationGuard guard(backup::OperationKind::Restore);
  if (!guard.Held()) return report;
  if (s.pendingRestore && s.pendingRestore->Refusal()) return report;
  // The journal of a restore cut short is the only record of where the user's content went.
  if (s.journal && s.journal->Read()) {
    s.messages.Show(Text(s.messages, kJournalPending));
    return report;
  }

  s.chooser.SetStatusLine(Text(s.messages, kChooseSetFolder));
  s.chooser.SetFolder(selected->folder);
  const std::optional<FolderChooser::Choice> choice = s.chooser.Choose();
  if (!choice) return report;
  const std::wstring setFolder = WithTrailingBackslash(choice->folder);
  if (!s.disk.FileExists(setFolder + kInfoFileName)) {
    s.windows.ToggleBackupList();
    return report;
  }
  report.setFolder = choice->folder;

  // The set is someone else's text: what it names is shown and checked before anything runs.
  std::vector<RestoreStep> steps = ReadRestoreSteps(s.disk, setFolder);
  const bool targetsAllowed = CheckRestoreTargets(steps, setFolder, s.protectedFolders, s.messages);
  const RegistryPlan registry = PlanRegistry(s.disk, setFolder, s.messages);
  const RestoreOutline outline{setFolder, steps, registry.Importable() ? setFolder + kRegistryExportFile : L"",
                               registry.problem};
  const PartsChoice everything{std::vector<RestorePart>(std::begin(kAllParts), std::end(kAllParts)), false, {}};
  const std::wstring listing = ConfirmationListing(outline, everything, {}, s.messages);
  if (!targetsAllowed) {
    report.ran = true;
    report.refused = true;
    report.reason = listing + L"\r\n" + Text(s.messages, kConfirmBlocked);
    s.messages.Show(listing + L"\r\n\r\n" + Text(s.messages, kConfirmBlocked));
    return report;
  }
  // Parts of a set from elsewhere can go into this computer's folders instead.
  const std::vector<HereOffer> hereOffers =
      s.thisComputer && s.confirmation ? OffersHere(steps, *s.thisComputer, s.disk) : std::vector<HereOffer>{};
  const bool fromElsewhere = FromElsewhere(hereOffers);
  std::vector<RestorePart> offered;
  for (const RestoreStep& step : steps)
    if (!step.Skipped()) offered.push_back(PartOfStepKey(step.key));
  if (registry.Importable()) offered.push_back(RestorePart::Registry);
  const RestoreConfirmation::Describe describe = [&](const PartsChoice& parts) {
    const std::wstring listed = hereOffers.empty() ? ConfirmationListing(outline, parts, {}, s.messages)
                                                   : ListingHere(outline, parts, registry.bytes,
                                                                 s.protectedFolders, s.messages, fromElsewhere);
    return listed + L"\r\n\r\n" + Text(s.messages, kConfirmQuestion);
  };
  if (!hereOffers.empty()) {
    s.confirmation->OfferThisComputer(hereOffers, [&s]() -> std::optional<std::wstring> {
      s.chooser.SetStatusLine(Text(s.messages, kChooseUserPlace));
      const std::optional<FolderChooser::Choice> place = s.chooser.Choose();
      if (!place) return std::nullopt;
      return WithoutTrailingBackslash(place->folder);
    });
  }
  std::optional<PartsChoice> chosen;
  const auto mailStep = std::find_if(steps.begin(), steps.end(), [](const RestoreStep& step) {
    return !step.Skipped() && PartOfStepKey(step.key) == RestorePart::Mail;
  });
  if (s.confirmation && mailStep != steps.end()) {
    s.confirmation->OfferMailFolders([&archives = s.archives, archive = mailStep->archive] {
      std::vector<ArchiveMember> members;
      try {
        for (auto& [name, size] : archives.Members(archive)) members.push_back({std::move(name), size, false});
      } catch (const ArchiveError&) {
        // An unreadable archive shows no folders; the check before the restore says why.
      }
      return BuildMailFolderTree(members);
    });
  }
  if (s.confirmation)
    chosen = s.confirmation->ChooseParts(describe, offered);
  else if (s.messages.Ask(describe(everything)))
    chosen = PartsChoice{offered, false, {}};
  if (!chosen || chosen->parts.empty()) return report;
  auto isChosen = [&chosen](RestorePart part) {
    return std::find(chosen->parts.begin(), chosen->parts.end(), part) != chosen->parts.end();
  };
  // What the user left out is neither checked nor touched.
  std::wstring leftOut;
  for (RestorePart part : offered)
    if (!isChosen(part)) leftOut += (leftOut.empty() ? L"" : L", ") + PartName(s.messages, part);
  std::erase_if(steps, [&](const RestoreStep& step) { return !step.Skipped() && !isChosen(PartOfStepKey(step.key)); });
  bool importChosen = registry.Importable() && isChosen(RestorePart::Registry);

  // This computer's folders: the steps point there, and the registry export follows them.
  if (chosen->elsewhere) chosen->here.clear();
  std::string importBytes = registry.bytes;
  std::wstring registryHereProblem;
  if (!chosen->here.empty()) {
    for (RestoreStep& step : steps) step.refusal.clear();
    PointStepsHere(steps, chosen->here);
    if (!CheckRestoreTargets(steps, setFolder, s.protectedFolders, s.messages)) {
      RestoreOutline pointed = outline;
      pointed.steps = steps;
      const std::wstring listed = ConfirmationListing(pointed, *chosen, {}, s.messages);
      report.ran = true;
      report.refused = true;
      report.reason = listed + L"\r\n" + Text(s.messages, kConfirmBlocked);
      s.messages.Show(listed + L"\r\n\r\n" + Text(s.messages, kConfirmBlocked));
      return report;
    }
    if (importChosen && !FolderMovesOf(steps).empty()) {
      registry::RewrittenExport rewritten = RewriteExportHere(registry.bytes, steps);
      if (rewritten.Rewritten()) {
        importBytes = std::move(rewritten.bytes);
      } else {
        registryHereProblem = Text(s.messages, kRegistryNotRewritten, {rewritten.problem});
        importChosen = false;
      }
    }
  }

  // Elsewhere: the parts go into new subfolders of an empty folder, checked as any target is.
  std::wstring into;
  if (chosen->elsewhere) {
    const std::optional<std::wstring> folder = ChooseEmptyFolder(s.chooser, s.disk, s.messages);
    if (!folder) return report;
    into = *folder;
    PointStepsInto(steps, into);
    const bool allowed = CheckRestoreTargets(steps, setFolder, s.protectedFolders, s.messages);
    RestoreOutline pointed = outline;
    pointed.steps = steps;
    const std::wstring listed = ConfirmationListing(pointed, *chosen, into, s.messages);
    if (!allowed) {
      report.ran = true;
      report.refused = true;
      report.reason = listed + L"\r\n" + Text(s.messages, kConfirmBlocked);
      s.messages.Show(listed + L"\r\n\r\n" + Text(s.messages, kConfirmBlocked));
      return report;
    }
    // The chosen folder is known only now: what goes where is confirmed once more.
    if (!s.messages.Ask(listed + L"\r\n\r\n" + Text(s.messages, kConfirmQuestion))) return report;
  }
  // Picked folders of the mail replace only themselves; the rest of the mail folder stays.
  if (isChosen(RestorePart::Mail)) RestrictMailStep(steps, chosen->mailFolders);
  report.ran = true;

  std::wstring problem;
  switch (CheckRestoreSteps(steps, s.disk, s.archives, s.messages, problem)) {
    case CheckOutcome::Ready:
      break;
    case CheckOutcome::Cancelled:
      s.windows.ReturnToMainWindow();
      s.messages.Show(Text(s.messages, kCancelled));
      report.outcome = history::RunOutcome::Cancelled;
      report.reason = Text(s.messages, kCancelled);
      return report;
    case CheckOutcome::Refused:
      s.windows.ReturnToMainWindow();
      s.messages.Show(problem);
      report.reason = problem;
      return report;
  }

  // Only a restore into The Bat!'s own folders needs it closed.
  backup::MailClientClosing closing;
  if (into.empty()) {
    s.messages.Show(Text(s.messages, kMailClientClosing));
    closing = backup::CloseBeforeWriting(s.windows.MailClient(), false, nullptr, s.messages);
    if (!closing.mayWrite) {
      // Nothing has changed; the console gives this its refusal's exit code.
      s.windows.ReturnToMainWindow();
      report.outcome = history::RunOutcome::Cancelled;
      report.reason = closing.reason;
      report.refused = true;
      return report;
    }
  }
  // Appends to the final message that The Bat! could not be started again, when so.
  const auto withMailClientBack = [&](std::wstring message) {
    if (std::optional<std::wstring> notStarted = backup::StartAgainAfter(closing, s.windows.MailClient(), s.messages))
      message += L"\r\n" + *notStarted;
    return message;
  };

  CountedArchives counted(s.archives, s.windows, steps, s.messages);
  // The progress window goes back to its own title however the restore ends.
  struct StepTitleReset {
    RestoreWindows& windows;
    ~StepTitleReset() { windows.ShowStep({}); }
  } stepTitleReset{s.windows};
  RestoreTransaction transaction(s.disk, counted, s.messages, s.journal);
  std::wstring message;
  switch (transaction.Stage(steps, message)) {
    case RestoreTransaction::StageOutcome::Staged:
      break;
    case RestoreTransaction::StageOutcome::Cancelled:
      // A cancel ends the whole restore; the list stays open for another try.
      report.reason = withMailClientBack(Text(s.messages, kCancelled));
      s.messages.Show(report.reason);
      s.windows.ReturnToMainWindow();
      report.outcome = history::RunOutcome::Cancelled;
      return report;
    case RestoreTransaction::StageOutcome::Failed:
      s.windows.ReturnToMainWindow();
      report.reason = withMailClientBack(message);
      s.messages.Show(report.reason);
      return report;
  }
  if (const RestoreTransaction::SwapOutcome swap = transaction.Swap(message);
      swap != RestoreTransaction::SwapOutcome::Swapped) {
    // Put back, the folders are as they were; otherwise The Bat! would open them half swapped.
    if (swap == RestoreTransaction::SwapOutcome::PutBack) {
      message = withMailClientBack(message);
    } else if (std::optional<std::wstring> closed = backup::LeaveClosedAfter(closing, s.messages)) {
      message += L"\r\n" + *closed;
    }
    s.messages.Show(message);
    report.reason = message;
    return report;
  }
  const std::vector<std::wstring> leftovers = transaction.DisposePrevious();

  std::wstring registryProblem = registryHereProblem.empty() ? registry.problem : registryHereProblem;
  if (!into.empty()) {
    if (importChosen) registryProblem = CopyRegistryExport(s.disk, into, registry.bytes, s.messages);
  } else if (importChosen && s.messages.Ask(Text(s.messages, kImportRegistryQuestion))) {
    registryProblem = ImportFailure(s.windows.ImportRegistryText(importBytes), s.messages);
  }

  // The folders are back either way; a registry that is not is said first, not a plain success.
  std::wstring done = !into.empty()             ? Text(s.messages, kRestoredInto, {into})
                     : registryProblem.empty() ? Text(s.messages, kRestored)
                                               : Text(s.messages, kRestoredWithoutRegistry);
  if (!registryProblem.empty()) done += L"\r\n" + registryProblem;
  for (const RestoreStep& step : steps)
    if (step.Skipped()) done += L"\r\n" + Text(s.messages, kStepSkipped, {step.Label()});
  if (!leftOut.empty()) done += L"\r\n" + Text(s.messages, kPartsLeftOut, {leftOut});
  for (const std::wstring& line : leftovers) done += L"\r\n" + line;
  // After the registry import: The Bat! reads its branch when it starts.
  done = withMailClientBack(done);
  if (into.empty()) {
    s.messages.Show(done);
  } else if (s.messages.Ask(done + L"\r\n\r\n" + Text(s.messages, kOpenInExplorer)) && s.confirmation) {
    s.confirmation->OpenFolder(into);
  }
  s.windows.HideBackupList();
  report.outcome = registryProblem.empty() ? history::RunOutcome::Completed : history::RunOutcome::Failed;
  if (!registryProblem.empty()) {
    report.reason = done;
  } else {
    // The first line only says it worked; the rest is what was left out.
    const size_t firstBreak = done.find(L"\r\n");
    if (firstBreak != std::wstring::npos) report.reason = done.substr(firstBreak + 2);
  }
  return report;
}

}  // namespace brv::catalogue
