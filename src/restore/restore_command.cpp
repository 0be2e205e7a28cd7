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
  const std::wstring file = setFolder + kRegistryExportName;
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

// The progress window goes back to its own title however the restore ends.
struct StepTitleReset {
  RestoreWindows& windows;
  ~StepTitleReset() { windows.ShowStep({}); }
};

// One restore of a chosen set, in the order the user meets its steps; each step returns false
// when the restore ends there, with the report saying how.
class SetRestore {
 public:
  explicit SetRestore(RestoreServices& services) : s_(services) {}

  RestoreReport Run(const ListRow& selected) {
    if (!ChooseSet(selected) || !ReadSet() || !ChooseParts() || !PointHere() || !ChooseElsewhere()) return report_;
    // Picked folders of the mail replace only themselves; the rest of the mail folder stays.
    if (IsChosen(RestorePart::Mail)) RestrictMailStep(steps_, chosen_->mailFolders);
    report_.ran = true;
    if (!CheckSteps() || !CloseMailClient()) return report_;

    CountedArchives counted(s_.archives, s_.windows, steps_, s_.messages);
    const StepTitleReset stepTitleReset{s_.windows};
    RestoreTransaction transaction(s_.disk, counted, s_.messages, s_.journal);
    if (!WriteFolders(transaction)) return report_;
    const std::vector<std::wstring> leftovers = transaction.DisposePrevious();
    Finish(RestoreRegistry(), leftovers);
    return report_;
  }

 private:
  std::wstring Text(const lang::Message& text, const std::vector<std::wstring>& args = {}) const {
    return lang::Text(s_.messages, text, args);
  }

  // What the user is told when the restore stops short is also its reason in the history.
  void Stop(std::wstring text) {
    s_.messages.Show(text);
    report_.reason = std::move(text);
  }

  // The targets of `listing` are not allowed: nothing is touched, and the listing says why.
  void Refuse(const std::wstring& listing) {
    report_.ran = true;
    report_.refused = true;
    report_.reason = listing + L"\r\n" + Text(kConfirmBlocked);
    s_.messages.Show(listing + L"\r\n\r\n" + Text(kConfirmBlocked));
  }

  bool IsChosen(RestorePart part) const {
    return std::find(chosen_->parts.begin(), chosen_->parts.end(), part) != chosen_->parts.end();
  }

  bool ChooseSet(const ListRow& selected) {
    s_.chooser.SetStatusLine(Text(kChooseSetFolder));
    s_.chooser.SetFolder(selected.folder);
    const std::optional<FolderPicker::Choice> choice = s_.chooser.Choose();
    if (!choice) return false;
    setFolder_ = CheckPfadEnd(choice->folder);
    if (!s_.disk.FileExists(setFolder_ + kDescriptionFileName)) {
      s_.windows.ToggleBackupList();
      return false;
    }
    report_.setFolder = choice->folder;
    return true;
  }

  // The set is someone else's text: what it names is shown and checked before anything runs.
  bool ReadSet() {
    steps_ = ReadRestoreSteps(s_.disk, setFolder_);
    const bool targetsAllowed = CheckRestoreTargets(steps_, setFolder_, s_.protectedFolders, s_.messages);
    registry_ = PlanRegistry(s_.disk, setFolder_, s_.messages);
    outline_ = RestoreOutline{setFolder_, steps_, registry_.Importable() ? setFolder_ + kRegistryExportName : L"",
                              registry_.problem};
    if (!targetsAllowed) {
      Refuse(ConfirmationListing(outline_, Everything(), {}, s_.messages));
      return false;
    }
    return true;
  }

  static PartsChoice Everything() {
    return PartsChoice{std::vector<RestorePart>(std::begin(kAllParts), std::end(kAllParts)), false, {}};
  }

  // The parts the set can give back, ticked in the confirmation or confirmed all at once; what
  // the user leaves out is neither checked nor touched.
  bool ChooseParts() {
    // Parts of a set from elsewhere can go into this computer's folders instead.
    const std::vector<HereOffer> hereOffers =
        s_.thisComputer && s_.confirmation ? OffersHere(steps_, *s_.thisComputer, s_.disk) : std::vector<HereOffer>{};
    const bool fromElsewhere = FromElsewhere(hereOffers);
    std::vector<RestorePart> offered;
    for (const RestoreStep& step : steps_)
      if (!step.Skipped()) offered.push_back(PartOfStepKey(step.key));
    if (registry_.Importable()) offered.push_back(RestorePart::Registry);
    const RestoreConfirmation::Describe describe = [&](const PartsChoice& parts) {
      const std::wstring listed = hereOffers.empty() ? ConfirmationListing(outline_, parts, {}, s_.messages)
                                                     : ListingHere(outline_, parts, registry_.bytes,
                                                                   s_.protectedFolders, s_.messages, fromElsewhere);
      return listed + L"\r\n\r\n" + Text(kConfirmQuestion);
    };
    if (!hereOffers.empty()) OfferThisComputer(hereOffers);
    if (s_.confirmation) {
      OfferMailFolders();
      chosen_ = s_.confirmation->ChooseParts(describe, offered);
    } else if (s_.messages.Ask(describe(Everything()))) {
      chosen_ = PartsChoice{offered, false, {}};
    }
    if (!chosen_ || chosen_->parts.empty()) return false;
    for (RestorePart part : offered)
      if (!IsChosen(part)) leftOut_ += (leftOut_.empty() ? L"" : L", ") + PartName(s_.messages, part);
    std::erase_if(steps_, [&](const RestoreStep& step) { return !step.Skipped() && !IsChosen(PartOfStepKey(step.key)); });
    importChosen_ = registry_.Importable() && IsChosen(RestorePart::Registry);
    return true;
  }

  // Each offered part's folder here, where a part without one asks for its place.
  void OfferThisComputer(const std::vector<HereOffer>& offers) {
    s_.confirmation->OfferThisComputer(offers, [this]() -> std::optional<std::wstring> {
      s_.chooser.SetStatusLine(Text(kChooseUserPlace));
      const std::optional<FolderPicker::Choice> place = s_.chooser.Choose();
      if (!place) return std::nullopt;
      return WithoutTrailingBackslash(place->folder);
    });
  }

  // This computer's folders: the steps point there, and the registry export follows them.
  bool PointHere() {
    if (chosen_->elsewhere) chosen_->here.clear();
    importBytes_ = registry_.bytes;
    if (chosen_->here.empty()) return true;
    for (RestoreStep& step : steps_) step.refusal.clear();
    PointStepsHere(steps_, chosen_->here);
    if (!CheckRestoreTargets(steps_, setFolder_, s_.protectedFolders, s_.messages)) {
      RestoreOutline pointed = outline_;
      pointed.steps = steps_;
      Refuse(ConfirmationListing(pointed, *chosen_, {}, s_.messages));
      return false;
    }
    if (importChosen_ && !FolderMovesOf(steps_).empty()) {
      registry::RewrittenExport rewritten = RewriteExportHere(registry_.bytes, steps_);
      if (rewritten.Rewritten()) {
        importBytes_ = std::move(rewritten.bytes);
      } else {
        registryHereProblem_ = NotRewrittenText(s_.messages, rewritten.refusal);
        importChosen_ = false;
      }
    }
    return true;
  }

  // A set with a mail archive lets the confirmation offer a choice among its folders.
  void OfferMailFolders() {
    const auto mailStep = std::find_if(steps_.begin(), steps_.end(), [](const RestoreStep& step) {
      return !step.Skipped() && PartOfStepKey(step.key) == RestorePart::Mail;
    });
    if (mailStep == steps_.end()) return;
    s_.confirmation->OfferMailFolders([&archives = s_.archives, archive = mailStep->archive] {
      std::vector<ArchiveMember> members;
      try {
        for (auto& [name, size] : archives.Members(archive)) members.push_back({std::move(name), size, false});
      } catch (const ArchiveError&) {
        // An unreadable archive shows no folders; the check before the restore says why.
      }
      return BuildMailFolderTree(members);
    });
  }

  // Elsewhere: the parts go into new subfolders of an empty folder, checked as any target is.
  bool ChooseElsewhere() {
    if (!chosen_->elsewhere) return true;
    const std::optional<std::wstring> folder = ChooseEmptyFolder(s_.chooser, s_.disk, s_.messages);
    if (!folder) return false;
    into_ = *folder;
    PointStepsInto(steps_, into_);
    const bool allowed = CheckRestoreTargets(steps_, setFolder_, s_.protectedFolders, s_.messages);
    RestoreOutline pointed = outline_;
    pointed.steps = steps_;
    const std::wstring listed = ConfirmationListing(pointed, *chosen_, into_, s_.messages);
    if (!allowed) {
      Refuse(listed);
      return false;
    }
    // The chosen folder is known only now: what goes where is confirmed once more.
    return s_.messages.Ask(listed + L"\r\n\r\n" + Text(kConfirmQuestion));
  }

  bool CheckSteps() {
    std::wstring problem;
    switch (CheckRestoreSteps(steps_, s_.disk, s_.archives, s_.messages, problem)) {
      case CheckOutcome::Ready:
        return true;
      case CheckOutcome::Cancelled:
        s_.windows.ReturnToMainWindow();
        Stop(Text(kCancelled));
        report_.outcome = history::RunOutcome::Cancelled;
        return false;
      case CheckOutcome::Refused:
        s_.windows.ReturnToMainWindow();
        Stop(problem);
        return false;
    }
    return true;
  }

  // Only a restore into The Bat!'s own folders needs it closed.
  bool CloseMailClient() {
    if (!into_.empty()) return true;
    s_.messages.Show(Text(kMailClientClosing));
    closing_ = backup::CloseBeforeWriting(s_.windows.MailClient(), false, nullptr, s_.messages);
    if (closing_.mayWrite) return true;
    // Nothing has changed; the console gives this its refusal's exit code.
    s_.windows.ReturnToMainWindow();
    report_.outcome = history::RunOutcome::Cancelled;
    report_.reason = closing_.reason;
    report_.refused = true;
    return false;
  }

  // Appends to the final message that The Bat! could not be started again, when so.
  std::wstring WithMailClientBack(std::wstring message) {
    if (std::optional<std::wstring> notStarted = backup::StartAgainAfter(closing_, s_.windows.MailClient(), s_.messages))
      message += L"\r\n" + *notStarted;
    return message;
  }

  // Unpacks every archive beside its target, then swaps the folders in.
  bool WriteFolders(RestoreTransaction& transaction) {
    std::wstring message;
    switch (transaction.Stage(steps_, message)) {
      case RestoreTransaction::StageOutcome::Staged:
        break;
      case RestoreTransaction::StageOutcome::Cancelled:
        // A cancel ends the whole restore; the list stays open for another try.
        Stop(WithMailClientBack(Text(kCancelled)));
        s_.windows.ReturnToMainWindow();
        report_.outcome = history::RunOutcome::Cancelled;
        return false;
      case RestoreTransaction::StageOutcome::Failed:
        s_.windows.ReturnToMainWindow();
        Stop(WithMailClientBack(message));
        return false;
    }
    const RestoreTransaction::SwapOutcome swap = transaction.Swap(message);
    if (swap == RestoreTransaction::SwapOutcome::Swapped) return true;
    // Put back, the folders are as they were; otherwise The Bat! would open them half swapped.
    if (swap == RestoreTransaction::SwapOutcome::PutBack) {
      message = WithMailClientBack(message);
    } else if (std::optional<std::wstring> closed = backup::LeaveClosedAfter(closing_, s_.messages)) {
      message += L"\r\n" + *closed;
    }
    Stop(message);
    return false;
  }

  // Why the registry is not back; empty when it is, or was not chosen.
  std::wstring RestoreRegistry() {
    const std::wstring notImported = registryHereProblem_.empty() ? registry_.problem : registryHereProblem_;
    if (!into_.empty()) return importChosen_ ? CopyRegistryExport(s_.disk, into_, registry_.bytes, s_.messages)
                                             : notImported;
    if (importChosen_ && s_.messages.Ask(Text(kImportRegistryQuestion)))
      return ImportFailure(s_.windows.ImportRegistryText(importBytes_), s_.messages);
    return notImported;
  }

  void Finish(const std::wstring& registryProblem, const std::vector<std::wstring>& leftovers) {
    // The folders are back either way; a registry that is not is said first, not a plain success.
    std::wstring done = !into_.empty()            ? Text(kRestoredInto, {into_})
                        : registryProblem.empty() ? Text(kRestored)
                                                  : Text(kRestoredWithoutRegistry);
    if (!registryProblem.empty()) done += L"\r\n" + registryProblem;
    for (const RestoreStep& step : steps_)
      if (step.Skipped()) done += L"\r\n" + Text(kStepSkipped, {step.Label()});
    if (!leftOut_.empty()) done += L"\r\n" + Text(kPartsLeftOut, {leftOut_});
    for (const std::wstring& line : leftovers) done += L"\r\n" + line;
    // After the registry import: The Bat! reads its branch when it starts.
    done = WithMailClientBack(done);
    if (into_.empty()) {
      s_.messages.Show(done);
    } else if (s_.messages.Ask(done + L"\r\n\r\n" + Text(kOpenInExplorer)) && s_.confirmation) {
      s_.confirmation->OpenFolder(into_);
    }
    s_.windows.HideBackupList();
    report_.outcome = registryProblem.empty() ? history::RunOutcome::Completed : history::RunOutcome::Failed;
    if (!registryProblem.empty()) {
      report_.reason = done;
    } else {
      // The first line only says it worked; the rest is what was left out.
      const size_t firstBreak = done.find(L"\r\n");
      if (firstBreak != std::wstring::npos) report_.reason = done.substr(firstBreak + 2);
    }
  }

  RestoreServices& s_;
  RestoreReport report_;
  std::wstring setFolder_;
  std::vector<RestoreStep> steps_;
  RegistryPlan registry_;
  RestoreOutline outline_;
  std::optional<PartsChoice> chosen_;
  std::wstring leftOut_;
  bool importChosen_ = false;
  std::string importBytes_;           // the export as imported: pointed at this computer's folders when so
  std::wstring registryHereProblem_;  // why the export could not be pointed there
  std::wstring into_;  // the empty folder of a restore elsewhere; empty for the set's own places
  backup::MailClientClosing closing_;
};

}  // namespace

RestoreReport RestoreSet(const ListRow* selected, RestoreServices s) {
  if (!selected) return {};
  backup::OperationGuard guard(s.operations, backup::OperationKind::Restore);
  if (!guard.Held()) return {};
  if (s.pendingRestore && s.pendingRestore->Refusal()) return {};
  // The journal of a restore cut short is the only record of where the user's content went.
  if (s.journal && s.journal->Read()) {
    s.messages.Show(Text(s.messages, kJournalPending));
    return {};
  }
  return SetRestore(s).Run(*selected);
}

}  // namespace brv::catalogue
