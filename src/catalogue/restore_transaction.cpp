/*
 * Replaces the target folders in two phases, so that a failure can be undone. Staging unpacks
 * every archive into a fresh folder beside its target and leaves the targets as they are; swapping
 * then works by renames, each recorded once it has succeeded. A failed swap plays the records
 * backwards. After a completed swap the caller disposes of the old content, which until then is
 * the only way back. The list of staged steps links the phases and points into the caller's steps,
 * which must outlive the transaction.
 */
#include "catalogue/restore_transaction.hpp"

#include <algorithm>

#include "catalogue/restore_messages.hpp"

namespace brv::catalogue {

namespace {

std::wstring Text(const CatalogueMessages& messages, const MessageText& text, const std::vector<std::wstring>& args) {
  return FormatMessage(messages.Text(text.id, text.builtIn), args);
}

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
  return WithTrailingBackslash(folder) + name;
}

// How many folders down a path lies; a folder inside another lies deeper.
size_t Depth(const std::wstring& path) {
  const std::wstring comparable = ComparablePath(path);
  return std::count(comparable.begin(), comparable.end(), L'\\');
}

}  // namespace

// Covers every exit before a completed swap; after one, disposing of the previous content clears
// the staging folders.
RestoreTransaction::~RestoreTransaction() {
  if (!swapped_) DiscardStaging();
}

std::wstring RestoreTransaction::StagingBase(const RestoreStep& step, const std::vector<RestoreStep>& steps) const {
  // A target inside another step's target would move away with it or be merged into it, so
  // its staging folder goes beside the outermost of them.
  std::wstring base = WithoutTrailingBackslash(step.target);
  // One pass finds the outermost target in whatever order the steps come, as the base only ever
  // moves outwards. With C:\Bat and C:\Bat\Mail both steps stage beside C:\Bat. The second test
  // keeps equal targets from replacing each other.
  for (const RestoreStep& other : steps)
    if (&other != &step && !other.Skipped() && IsSameOrInside(base, other.target) && !IsSameOrInside(other.target, base))
      base = WithoutTrailingBackslash(other.target);
  return base;
}

std::wstring RestoreTransaction::FreeSibling(const std::wstring& base, const std::wstring& suffix) const {
  // Tries the plain name first, then "-1" up to "-999".
  for (int n = 0; n < 1000; ++n) {
    std::wstring name = base + suffix + (n ? L"-" + std::to_wstring(n) : L"");
    if (!disk_.FolderExists(name) && !disk_.FileExists(name)) return name;
  }
  return base + suffix;  // the rename then fails and says so
}

RestoreTransaction::StageOutcome RestoreTransaction::Stage(const std::vector<RestoreStep>& steps,
                                                           std::wstring& message) {
  for (const RestoreStep& step : steps) {
    if (step.Skipped()) continue;
    StagedStep staged;
    staged.step = &step;
    staged.target = WithoutTrailingBackslash(step.target);
    const std::wstring base = StagingBase(step, steps);
    // The result is not looked at: without the parent the staging folder cannot be created, and
    // the step fails below.
    disk_.EnsureFolder(ParentFolder(base));
    for (int n = 0; n < 1000 && staged.staging.empty(); ++n) {
      std::wstring name = base + kStagingSuffix + (n ? L"-" + std::to_wstring(n) : L"");
      if (disk_.CreateFreshFolder(name)) staged.staging = name;
    }
    if (staged.staging.empty()) {
      message = Text(messages_, kUnpackFailed, {step.Label(), Text(messages_, kCannotStage, {base + kStagingSuffix})});
      // Copies of earlier steps are still in the list here, and the destructor removes them.
      return StageOutcome::Failed;
    }
    // Recorded before unpacking, so that a cancelled or failed archive's partial folder is
    // discarded too.
    staged_.push_back(staged);
    try {
      if (archives_.Extract(step.archive, staged.staging) == RestoreArchives::Extraction::Cancelled) {
        DiscardStaging();
        return StageOutcome::Cancelled;
      }
    } catch (const ArchiveError& e) {
      message = Text(messages_, kUnpackFailed, {step.Label(), e.reason()});
      DiscardStaging();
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
  // Recorded only after the rename worked, so the undo never reverses a move that did not happen.
  // The flag tells the user's old content from restored content.
  staged.moves.push_back({from, to, previous});
  return true;
}

bool RestoreTransaction::MoveAside(StagedStep& staged, const std::wstring& path, const std::wstring& relative,
                                   std::wstring& failure) {
  // The folder is made at the first conflict, so a merge that replaces nothing leaves none behind.
  if (staged.previous.empty()) {
    std::wstring folder = FreeSibling(staged.target, kPreviousSuffix);
    if (!disk_.CreateFreshFolder(folder)) {
      failure = Text(messages_, kCannotStage, {folder});
      return false;
    }
    staged.previous = folder;
  }
  // The path below the target is kept: "Box\a.txt" goes to "Box\a.txt" in the previous folder, so
  // files of the same name from different folders do not collide.
  const std::wstring aside = Join(staged.previous, relative);
  const std::wstring parent = ParentFolder(aside);
  if (parent != staged.previous && !disk_.EnsureFolder(parent)) {
    failure = Text(messages_, kCannotStage, {parent});
    return false;
  }
  return RenameRecorded(staged, path, aside, true, failure);
}

bool RestoreTransaction::MergeFolder(StagedStep& staged, const std::wstring& from, const std::wstring& to,
                                     const std::wstring& relative, std::wstring& failure) {
  for (const FolderEntry& entry : disk_.List(WithTrailingBackslash(from))) {
    const std::wstring source = Join(from, entry.name);
    const std::wstring target = Join(to, entry.name);
    const std::wstring inside = relative.empty() ? entry.name : Join(relative, entry.name);
    // Only a folder meeting a folder is entered, which leaves present files the archive lacks in
    // place. A file meeting a folder, or the reverse, is moved aside whole.
    if (entry.isFolder && disk_.FolderExists(target)) {
      if (!MergeFolder(staged, source, target, inside, failure)) return false;
      continue;
    }
    // Files the archive holds replace their present copies, which are kept aside until the end.
    if ((disk_.FolderExists(target) || disk_.FileExists(target)) && !MoveAside(staged, target, inside, failure))
      return false;
    if (!RenameRecorded(staged, source, target, false, failure)) return false;
  }
  return true;
}

// Three cases: a folder that is not to be replaced is merged, whatever else is present is moved
// aside whole, and a missing target just receives the staged folder.
bool RestoreTransaction::SwapStep(StagedStep& staged, std::wstring& failure) {
  const bool present = disk_.FolderExists(staged.target) || disk_.FileExists(staged.target);
  if (present && !staged.step->replacesFolder && disk_.FolderExists(staged.target))
    return MergeFolder(staged, staged.staging, staged.target, L"", failure);
  if (present) {
    staged.previous = FreeSibling(staged.target, kPreviousSuffix);
    if (!RenameRecorded(staged, staged.target, staged.previous, true, failure)) {
      // Nothing lies under that name, so neither the undo nor the disposal may take it for a
      // previous folder.
      staged.previous.clear();
      return false;
    }
  }
  return RenameRecorded(staged, staged.staging, staged.target, false, failure);
}

RestoreTransaction::SwapOutcome RestoreTransaction::Swap(std::wstring& message) {
  // Outer folders first: an inner one swapped before would be carried off with its outer one.
  std::stable_sort(staged_.begin(), staged_.end(), [](const StagedStep& a, const StagedStep& b) {
    return Depth(a.target) < Depth(b.target);
  });
  for (StagedStep& staged : staged_) {
    std::wstring failure;
    if (SwapStep(staged, failure)) continue;
    // The undo has to come before discarding: it renames restored content back into the staging
    // folders, and discarding clears the list that holds the records.
    const std::vector<std::wstring> stayed = PutBack();
    DiscardStaging();
    if (stayed.empty()) {
      message = Text(messages_, kSwapUndone, {failure});
      return SwapOutcome::PutBack;
    }
    std::wstring list;
    for (const std::wstring& line : stayed) list += (list.empty() ? L"" : L"\r\n") + line;
    message = Text(messages_, kSwapNotUndone, {failure, list});
    return SwapOutcome::NotPutBack;
  }
  // Set only when every step is in place; from now on the destructor deletes nothing.
  swapped_ = true;
  return SwapOutcome::Swapped;
}

std::vector<std::wstring> RestoreTransaction::PutBack() {
  std::vector<std::wstring> stayed;
  for (auto step = staged_.rbegin(); step != staged_.rend(); ++step) {
    // Runs backwards because a target must be vacated before its old content can return. After
    // target to previous and staging to target, the restored folder goes back to staging first,
    // then previous to target.
    for (auto move = step->moves.rbegin(); move != step->moves.rend(); ++move) {
      // Only old content that could not return is reported; restored content still exists in the
      // archive.
      if (!disk_.Rename(move->to, move->from) && move->previous)
        stayed.push_back(Text(messages_, kPreviousContentAt, {move->from, move->to}));
    }
    step->moves.clear();
    if (!step->previous.empty()) RemoveEmptyTree(step->previous);
  }
  return stayed;
}

void RestoreTransaction::RemoveEmptyTree(const std::wstring& folder) {
  // Only folders go: whatever file is still in there stays for the user to find.
  if (!disk_.FolderExists(folder)) return;
  // Children go before their parent, which can only be empty once they are gone.
  for (const FolderEntry& entry : disk_.List(WithTrailingBackslash(folder)))
    if (entry.isFolder) RemoveEmptyTree(Join(folder, entry.name));
  disk_.RemoveEmptyFolder(folder);
}

void RestoreTransaction::DiscardStaging() {
  for (const StagedStep& staged : staged_) {
    if (disk_.FolderExists(staged.staging)) disk_.DeleteFolder(staged.staging);
  }
  // Clearing the list makes a second call do nothing, as when the destructor follows a cancel.
  staged_.clear();
}

std::vector<std::wstring> RestoreTransaction::DisposePrevious() {
  std::vector<std::wstring> stayed;
  for (const StagedStep& staged : staged_) {
    // A refusal by the recycle bin does not fail the restore: the old content stays where it is
    // and the returned line names the place.
    if (!staged.previous.empty() && !disk_.MoveToRecycleBin(staged.previous))
      stayed.push_back(Text(messages_, kPreviousContentAt, {staged.target, staged.previous}));
    // What is left of a staging folder after a merge is its empty folder tree.
    if (disk_.FolderExists(staged.staging)) disk_.DeleteFolder(staged.staging);
  }
  return stayed;
}

}  // namespace brv::catalogue
