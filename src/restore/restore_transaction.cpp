#include "restore/restore_transaction.hpp"

#include <algorithm>

#include "restore/restore_messages.hpp"

namespace brv::catalogue {

namespace {

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
  return WithTrailingBackslash(folder) + name;
}

// How many folders down a path lies; a folder inside another lies deeper.
size_t Depth(const std::wstring& path) {
  const std::wstring comparable = ComparablePath(path);
  return std::count(comparable.begin(), comparable.end(), L'\\');
}

void PlanInto(RestoreDisk& disk, const std::wstring& from, const std::wstring& to, const std::wstring& relative,
              std::vector<std::wstring>& plan) {
  for (const FolderEntry& entry : disk.List(WithTrailingBackslash(from))) {
    const std::wstring target = Join(to, entry.name);
    const std::wstring inside = relative.empty() ? entry.name : Join(relative, entry.name);
    // A link in the user's folder is never entered: it may lead anywhere, so it is moved aside
    // like a file and the restored folder takes its place.
    if (entry.isFolder && !disk.IsLink(target) && disk.FolderExists(target))
      PlanInto(disk, Join(from, entry.name), target, inside, plan);
    else
      plan.push_back(inside);
  }
}

}  // namespace

bool NameTaken(RestoreDisk& disk, const std::wstring& path) {
  return disk.IsLink(path) || disk.FolderExists(path) || disk.FileExists(path);
}

std::wstring FreeSibling(RestoreDisk& disk, const std::wstring& base, const std::wstring& suffix) {
  for (int n = 0; n < 1000; ++n) {
    std::wstring name = base + suffix + (n ? L"-" + std::to_wstring(n) : L"");
    if (!NameTaken(disk, name)) return name;
  }
  return base + suffix;  // the rename then fails and says so
}

std::vector<std::wstring> PlanMerge(RestoreDisk& disk, const std::wstring& staging, const std::wstring& target) {
  std::vector<std::wstring> plan;
  PlanInto(disk, staging, target, L"", plan);
  return plan;
}

JournalStep PrepareStep(RestoreDisk& disk, const std::wstring& target, const std::wstring& staging,
                        bool replacesFolder) {
  JournalStep step;
  step.target = target;
  step.staging = staging;
  step.targetExisted = NameTaken(disk, target);
  step.replaces = !(step.targetExisted && !replacesFolder && disk.FolderExists(target) && !disk.IsLink(target));
  if (step.targetExisted) step.previous = FreeSibling(disk, target, kPreviousSuffix);
  if (!step.replaces) step.moves = PlanMerge(disk, staging, target);
  step.prepared = true;
  return step;
}

void RemoveEmptyFolders(RestoreDisk& disk, const std::wstring& folder) {
  // Only folders go: whatever file is still in there stays for the user to find.
  if (!disk.FolderExists(folder) || disk.IsLink(folder)) return;
  for (const FolderEntry& entry : disk.List(WithTrailingBackslash(folder)))
    if (entry.isFolder) RemoveEmptyFolders(disk, Join(folder, entry.name));
  disk.RemoveEmptyFolder(folder);
}

RestoreTransaction::~RestoreTransaction() {
  if (!swapped_) {
    DiscardStaging();
    RemoveJournal();
  }
}

bool RestoreTransaction::WriteJournal(RestoreJournal::Phase phase) {
  if (!journal_) return true;
  RestoreJournal journal;
  journal.phase = phase;
  for (const StagedStep& staged : staged_) {
    JournalStep step;
    step.target = staged.target;
    step.staging = staged.staging;
    step.replaces = !staged.merges;
    if (staged.prepared) {
      step.previous = staged.previous;
      step.targetExisted = staged.targetExisted;
      step.moves = staged.mergePlan;
    }
    step.prepared = staged.prepared;
    journal.steps.push_back(std::move(step));
  }
  return journal_->Write(journal);
}

void RestoreTransaction::RemoveJournal() {
  if (journal_) journal_->Remove();
}

std::wstring RestoreTransaction::StagingBase(const RestoreStep& step, const std::vector<RestoreStep>& steps) const {
  // A target inside another step's target would move away with it or be merged into it, so
  // its staging folder goes beside the outermost of them.
  std::wstring base = WithoutTrailingBackslash(step.target);
  for (const RestoreStep& other : steps)
    if (&other != &step && !other.Skipped() && IsSameOrInside(base, other.target) && !IsSameOrInside(other.target, base))
      base = WithoutTrailingBackslash(other.target);
  return base;
}

RestoreTransaction::StageOutcome RestoreTransaction::Stage(const std::vector<RestoreStep>& steps,
                                                           std::wstring& message) {
  for (const RestoreStep& step : steps) {
    if (step.Skipped()) continue;
    StagedStep staged;
    staged.step = &step;
    staged.target = WithoutTrailingBackslash(step.target);
    const std::wstring base = StagingBase(step, steps);
    disk_.EnsureFolder(ParentFolder(base));
    // The journal names the staging folder before it exists, so that no kill leaves one unnamed.
    staged.staging = FreeSibling(disk_, base, kStagingSuffix);
    staged.merges = !step.replacesFolder;
    staged_.push_back(staged);
    std::wstring failure;
    if (!WriteJournal(RestoreJournal::Phase::Unpacking)) {
      failure = Text(messages_, kCannotWriteJournal, {});
    } else if (!disk_.CreateFreshFolder(staged.staging)) {
      // Whatever took the name in between is not ours to delete.
      staged_.back().staging.clear();
      failure = Text(messages_, kCannotStage, {staged.staging});
    }
    if (!failure.empty()) {
      message = Text(messages_, kUnpackFailed, {step.Label(), failure});
      DiscardStaging();
      RemoveJournal();
      return StageOutcome::Failed;
    }
    try {
      const RestoreArchives::Extraction done = step.archiveFolder.empty()
                                                   ? archives_.Extract(step.archive, staged.staging)
                                                   : archives_.ExtractFolder(step.archive, step.archiveFolder, staged.staging);
      if (done == RestoreArchives::Extraction::Cancelled) {
        DiscardStaging();
        RemoveJournal();
        return StageOutcome::Cancelled;
      }
    } catch (const ArchiveError& e) {
      message = Text(messages_, kUnpackFailed, {step.Label(), e.reason()});
      DiscardStaging();
      RemoveJournal();
      return StageOutcome::Failed;
    }
  }
  return StageOutcome::Staged;
}

bool RestoreTransaction::RenameRecorded(StagedStep& staged, const std::wstring& from, const std::wstring& to,
                                        bool previous, std::wstring& failure) {
  if (!disk_.Rename(from, to)) {
    failure = Text(messages_, kCannotMove, {from, to});
    return false;
  }
  staged.moves.push_back({from, to, previous});
  return true;
}

bool RestoreTransaction::MoveAside(StagedStep& staged, const std::wstring& path, const std::wstring& relative,
                                   std::wstring& aside, std::wstring& failure) {
  aside = Join(staged.previous, relative);
  const std::wstring parent = ParentFolder(aside);
  if (parent != staged.previous && !disk_.EnsureFolder(parent)) {
    failure = Text(messages_, kCannotStage, {parent});
    return false;
  }
  return RenameRecorded(staged, path, aside, true, failure);
}

bool RestoreTransaction::MoveIn(StagedStep& staged, const std::wstring& from, const std::wstring& to,
                                const std::wstring& replaced, std::wstring& failure) {
  if (!RenameRecorded(staged, from, to, false, failure)) return false;
  // Staged content is open to administrators only; in its place it must be the user's again.
  if (disk_.TakeAccessOfPlace(to, replaced)) return true;
  failure = Text(messages_, kCannotGiveAccess, {to});
  return false;
}

bool RestoreTransaction::MergeFolder(StagedStep& staged, std::wstring& failure) {
  for (const std::wstring& name : staged.mergePlan) {
    const std::wstring source = Join(staged.staging, name);
    const std::wstring target = Join(staged.target, name);
    // Files the archive holds replace their present copies, which are kept aside until the end.
    std::wstring aside;
    if (NameTaken(disk_, target) && !MoveAside(staged, target, name, aside, failure)) return false;
    if (!MoveIn(staged, source, target, aside, failure)) return false;
  }
  return true;
}

void RestoreTransaction::Prepare(StagedStep& staged) {
  const JournalStep step = PrepareStep(disk_, staged.target, staged.staging, staged.step->replacesFolder);
  staged.targetExisted = step.targetExisted;
  staged.merges = !step.replaces;
  staged.previous = step.previous;
  staged.mergePlan = step.moves;
  staged.prepared = true;
}

bool RestoreTransaction::SwapStep(StagedStep& staged, std::wstring& failure) {
  if (staged.merges) {
    // Made before anything moves, so that its absence later means its content went to the bin.
    if (!disk_.CreateFreshFolder(staged.previous)) {
      failure = Text(messages_, kCannotStage, {staged.previous});
      return false;
    }
    return MergeFolder(staged, failure);
  }
  if (staged.targetExisted && !RenameRecorded(staged, staged.target, staged.previous, true, failure)) {
    staged.previous.clear();
    return false;
  }
  if (!MoveIn(staged, staged.staging, staged.target, staged.previous, failure)) return false;
  // A folder that was not there is new to the user as well, on another computer for instance.
  if (staged.targetExisted || disk_.GiveCreatedFolderToUser(staged.target)) return true;
  failure = Text(messages_, kCannotGiveAccess, {staged.target});
  return false;
}

RestoreTransaction::SwapOutcome RestoreTransaction::Swap(std::wstring& message) {
  // Outer folders first: an inner one swapped before would be carried off with its outer one.
  std::stable_sort(staged_.begin(), staged_.end(), [](const StagedStep& a, const StagedStep& b) {
    return Depth(a.target) < Depth(b.target);
  });
  for (StagedStep& staged : staged_) {
    std::wstring failure;
    // The journal names this step's folders before the first of them moves.
    Prepare(staged);
    if (!WriteJournal(RestoreJournal::Phase::Swapping)) failure = Text(messages_, kCannotWriteJournal, {});
    else if (SwapStep(staged, failure)) continue;
    const std::vector<std::wstring> stayed = PutBack();
    DiscardStaging();
    RemoveJournal();
    if (stayed.empty()) {
      message = Text(messages_, kSwapUndone, {failure});
      return SwapOutcome::PutBack;
    }
    std::wstring list;
    for (const std::wstring& line : stayed) list += (list.empty() ? L"" : L"\r\n") + line;
    message = Text(messages_, kSwapNotUndone, {failure, list});
    return SwapOutcome::NotPutBack;
  }
  swapped_ = true;
  return SwapOutcome::Swapped;
}

std::vector<std::wstring> RestoreTransaction::PutBack() {
  std::vector<std::wstring> stayed;
  for (auto step = staged_.rbegin(); step != staged_.rend(); ++step) {
    for (auto move = step->moves.rbegin(); move != step->moves.rend(); ++move) {
      if (!disk_.Rename(move->to, move->from) && move->previous)
        stayed.push_back(Text(messages_, kPreviousContentAt, {move->from, move->to}));
    }
    step->moves.clear();
    if (!step->previous.empty()) RemoveEmptyFolders(disk_, step->previous);
  }
  return stayed;
}

void RestoreTransaction::DiscardStaging() {
  for (const StagedStep& staged : staged_) {
    if (!staged.staging.empty() && disk_.FolderExists(staged.staging) && !disk_.IsLink(staged.staging))
      disk_.DeleteFolder(staged.staging);
  }
  staged_.clear();
}

std::vector<std::wstring> RestoreTransaction::DisposePrevious() {
  std::vector<std::wstring> stayed;
  for (const StagedStep& staged : staged_) {
    // What is left of a staging folder after a merge is its empty folder tree. It goes first:
    // a merge's previous folder then exists exactly until its content is in the bin.
    if (disk_.FolderExists(staged.staging)) disk_.DeleteFolder(staged.staging);
    if (staged.merges) RemoveEmptyFolders(disk_, staged.previous);
    if (!staged.previous.empty() && disk_.FolderExists(staged.previous) && !disk_.MoveToRecycleBin(staged.previous))
      stayed.push_back(Text(messages_, kPreviousContentAt, {staged.target, staged.previous}));
  }
  RemoveJournal();
  return stayed;
}

}  // namespace brv::catalogue
