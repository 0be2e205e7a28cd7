/*
 * Settles a restore that was cut short, either by putting the previous content back or by
 * finishing the restore. SettleInterruptedRestore reads the journal, picks the direction and hands
 * the steps to a Recovery, which works out from the names present on disk how far each step had
 * come. Its moves are renames between target, staging and previous folder, and it gathers messages
 * and failures in one outcome. The journal is removed after a complete outcome and otherwise kept,
 * so the same steps can be run again from whatever state the disk is then in.
 */
#include "restore/restore_recovery.hpp"

#include "restore/restore_messages.hpp"
#include "restore/restore_plan.hpp"
#include "restore/restore_transaction.hpp"

namespace brv::catalogue {

namespace {

std::wstring Join(const std::wstring& folder, const std::wstring& name) { return WithTrailingBackslash(folder) + name; }

std::wstring Lines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) text += (text.empty() ? L"" : L"\r\n") + line;
  return text;
}

// Works through one journal's steps and collects their results in `outcome`; use a new one for
// each run, since nothing resets it.
class Recovery {
 public:
  Recovery(RestoreDisk& disk, const lang::Messages& messages) : disk_(disk), messages_(messages) {}

  // An unprepared step has moved nothing into its target yet, so only its staging has to go.
  void PutBack(const JournalStep& step) {
    if (!step.prepared) return DropStaging(step);
    if (step.replaces) return PutBackReplaced(step);
    // Without staging and previous folder the merge had ended and its previous content is in
    // the bin: the restored files stay rather than leave gaps.
    if (!Taken(step.staging) && !Taken(step.previous))
      return Note(Text(messages_, kPreviousInRecycleBin, {step.target}));
    // Undoes the moves last to first. For a name gone from staging but present in the target, the
    // target's copy returns to staging, then the one in the previous folder returns to the target.
    // A name still in staging was not moved in, so at most its previous copy has to return.
    for (auto name = step.moves.rbegin(); name != step.moves.rend(); ++name) {
      const std::wstring staged = Join(step.staging, *name), target = Join(step.target, *name);
      const std::wstring aside = Join(step.previous, *name);
      // Moved in already when it has left staging; back it goes, and the user's copy returns.
      if (!Taken(staged) && Taken(target) && !(disk_.EnsureFolder(ParentFolder(staged)) && Move(target, staged)))
        continue;
      // A rename never replaces anything, so the previous copy returns only to a free name.
      if (Taken(aside) && !Taken(target)) Move(aside, target);
    }
    DropStaging(step);
    RemoveEmptyFolders(disk_, step.previous);
    // Something is still in the previous folder; the user is told where, but this alone doesn't
    // make the outcome incomplete.
    if (disk_.FolderExists(step.previous)) Note(Text(messages_, kPreviousContentAt, {step.target, step.previous}));
  }

  // Takes the step by value because an unprepared one is replaced by a freshly prepared copy,
  // while the journal's own stays unchanged.
  void Keep(JournalStep step) {
    // A step cut short before its names were chosen had not begun: it is done now as then.
    if (!step.prepared) step = PrepareStep(disk_, step.target, step.staging, step.replaces);
    // The previous folder must exist before the first name is set aside. Returning here leaves
    // staging untouched.
    if (!step.replaces && Taken(step.staging) && !MakePrevious(step)) return;
    if (step.replaces) {
      KeepReplaced(step);
    } else {
      for (const std::wstring& name : step.moves) {
        const std::wstring staged = Join(step.staging, name), target = Join(step.target, name);
        const std::wstring aside = Join(step.previous, name);
        // This name was moved in before the interruption, so a repeated run passes over it.
        if (!Taken(staged)) continue;
        // The user's copy must leave first, as the rename into the target needs a free name. If it
        // can't be set aside, it stays in place.
        if (Taken(target) && !(disk_.EnsureFolder(ParentFolder(aside)) && Move(target, aside)))
          continue;
        // The new content takes its access from the copy it replaces, or from the place alone when
        // there was none.
        if (Move(staged, target)) GiveAccess(target, Taken(aside) ? aside : L"");
      }
      DropStaging(step);
      RemoveEmptyFolders(disk_, step.previous);
    }
    Dispose(step);
  }

  RecoveryOutcome outcome;

 private:
  bool Taken(const std::wstring& path) { return NameTaken(disk_, path); }

  void Note(const std::wstring& line) { outcome.lines.push_back(line); }
  // Unlike Note, this marks the outcome incomplete, which keeps the journal for another try.
  void Fail(const std::wstring& line) {
    outcome.complete = false;
    Note(line);
  }

  bool Move(const std::wstring& from, const std::wstring& to) {
    if (disk_.Rename(from, to)) return true;
    Fail(Text(messages_, kCannotMove, {from, to}));
    return false;
  }

  bool MakePrevious(const JournalStep& step) {
    // A previous folder left by the interrupted run is used again, since it may already hold
    // content that was set aside.
    if (disk_.FolderExists(step.previous) || disk_.CreateFreshFolder(step.previous)) return true;
    Fail(Text(messages_, kCannotStage, {step.previous}));
    return false;
  }

  void GiveAccess(const std::wstring& path, const std::wstring& like) {
    if (!disk_.TakeAccessOfPlace(path, like)) Fail(Text(messages_, kCannotGiveAccess, {path}));
  }

  // A link under the staging name is not deleted. Success is judged by whether the name is free
  // afterwards, so a link or a folder that couldn't be deleted counts as a failure.
  void DropStaging(const JournalStep& step) {
    if (disk_.FolderExists(step.staging) && !disk_.IsLink(step.staging)) disk_.DeleteFolder(step.staging);
    if (Taken(step.staging)) Fail(Text(messages_, kCannotStage, {step.staging}));
  }

  void Dispose(const JournalStep& step) {
    if (step.previous.empty() || !disk_.FolderExists(step.previous) || disk_.IsLink(step.previous)) return;
    // The content stays where it is and the user learns the path; the recovery still counts as
    // complete.
    if (!disk_.MoveToRecycleBin(step.previous)) Note(Text(messages_, kPreviousContentAt, {step.target, step.previous}));
  }

  // Tells how far the swap had come from which of the three names exist. Target and staging
  // together mean it had not begun; no target means it stopped between its two renames, or that
  // nothing was there before; a target without staging means the restored content is in place.
  void PutBackReplaced(const JournalStep& step) {
    const bool target = Taken(step.target), staging = Taken(step.staging);
    const bool previous = !step.previous.empty() && Taken(step.previous);
    if (target && staging) return DropStaging(step);  // not begun
    if (!target) {
      if (previous) Move(step.previous, step.target);
      return DropStaging(step);
    }
    // The target holds the restored content now.
    if (previous) {
      // The restored content steps aside into the free staging name, so the previous folder can be
      // renamed to the target.
      if (!Move(step.target, step.staging)) return;
      if (!Move(step.previous, step.target)) {
        // The previous folder couldn't return, so the restored content goes back rather than leave
        // the target missing.
        Move(step.staging, step.target);
        return;
      }
      return DropStaging(step);
    }
    // The previous content is no longer in its folder, so the restored copy is kept instead of
    // leaving the user with nothing.
    if (step.targetExisted) return Note(Text(messages_, kPreviousInRecycleBin, {step.target}));
    // There was nothing before; the restored copy goes, as staging would have.
    if (Move(step.target, step.staging)) DropStaging(step);
  }

  void KeepReplaced(const JournalStep& step) {
    if (!Taken(step.staging)) return;  // swapped already
    if (Taken(step.target)) {
      // The target can only be set aside under a previous name that is known and free.
      if (step.previous.empty() || Taken(step.previous)) return Fail(Text(messages_, kCannotMove, {step.target, step.previous}));
      if (!Move(step.target, step.previous)) return;
    }
    if (Move(step.staging, step.target)) GiveAccess(step.target, Taken(step.previous) ? step.previous : L"");
  }

  RestoreDisk& disk_;
  const lang::Messages& messages_;
};

}  // namespace

RecoveryOutcome PutBackPrevious(const RestoreJournal& journal, RestoreDisk& disk, const lang::Messages& messages) {
  Recovery recovery(disk, messages);
  // Inner folders were swapped after the outer ones, so they go back first.
  for (auto step = journal.steps.rbegin(); step != journal.steps.rend(); ++step) recovery.PutBack(*step);
  return recovery.outcome;
}

// Goes through the steps in journal order, outer folders before inner ones, the reverse of
// PutBackPrevious.
RecoveryOutcome KeepRestored(const RestoreJournal& journal, RestoreDisk& disk, const lang::Messages& messages) {
  Recovery recovery(disk, messages);
  for (const JournalStep& step : journal.steps) recovery.Keep(step);
  return recovery.outcome;
}

// True means that no journal is left and work may go on; false means that one can still be read,
// after a failed step or a failed removal.
bool SettleInterruptedRestore(JournalStore& store, RestoreDisk& disk, lang::Messages& messages, RecoveryChoice choice) {
  const std::optional<std::string> text = store.Read();
  if (!text) return true;
  const std::optional<RestoreJournal> journal = ParseJournal(*text);
  if (!journal) {
    // Nothing is moved on the word of a journal that cannot be trusted.
    messages.Show(Text(messages, kJournalUnreadable, {}));
    store.Remove();
    // Reading again shows whether the removal worked.
    return !store.Read();
  }
  std::wstring targets;
  for (const JournalStep& step : journal->steps) targets += (targets.empty() ? L"" : L"\r\n") + step.target;
  RecoveryOutcome outcome;
  std::wstring done;
  if (journal->phase == RestoreJournal::Phase::Unpacking) {
    // Nothing had changed yet: both answers come to the same, so there is nothing to ask.
    outcome = PutBackPrevious(*journal, disk, messages);
    done = Text(messages, kRecoveredUnpacking, {targets});
  } else if (choice == RecoveryChoice::KeepRestored ||
             (choice == RecoveryChoice::Ask && messages.Ask(Text(messages, kRecoveryQuestion, {targets})))) {
    outcome = KeepRestored(*journal, disk, messages);
    done = Text(messages, kRecoveryKept, {});
  } else {
    outcome = PutBackPrevious(*journal, disk, messages);
    done = Text(messages, kRecoveryPutBack, {});
  }
  if (!outcome.complete) {
    messages.Show(Text(messages, kRecoveryIncomplete, {Lines(outcome.lines)}));
    return false;  // the journal stays, so the next start tries again
  }
  // Removed only now that every step has succeeded, as the journal is the record of where the
  // content lies.
  store.Remove();
  messages.Show(outcome.lines.empty() ? done : done + L"\r\n" + Lines(outcome.lines));
  return !store.Read();
}

// The result is dropped: a journal that remains is met again by the next call that reads the
// store.
void RecoverInterruptedRestore(JournalStore& store, RestoreDisk& disk, lang::Messages& messages) {
  SettleInterruptedRestore(store, disk, messages, RecoveryChoice::Ask);
}

}  // namespace brv::catalogue
