#pragma once
// A restore that was cut short, found through its journal at the next start: one message, and
// the user's choice between putting the previous content back and keeping the restored content.
// Either way works from whatever state each folder was left in, and never deletes the user's
// previous content for good.
#include <string>
#include <vector>

#include "restore/restore_journal.hpp"
#include "restore/restore_ports.hpp"

namespace brv::catalogue {

struct RecoveryOutcome {
  bool complete = true;             // false: something could not be moved; the journal stays
  std::vector<std::wstring> lines;  // what the user should know or check
};

// Every folder back as it was before the restore; the restored copies go.
RecoveryOutcome PutBackPrevious(const RestoreJournal& journal, RestoreDisk& disk, const lang::Messages& messages);
// The restore finished: restored content in place, the previous content to the recycle bin or,
// where the bin cannot take it, beside its folder.
RecoveryOutcome KeepRestored(const RestoreJournal& journal, RestoreDisk& disk, const lang::Messages& messages);

// How a restore cut short is settled: asked of the user, or chosen beforehand (the console's
// "recover keep" and "recover undo").
enum class RecoveryChoice { Ask, KeepRestored, PutBack };

// Does nothing without a journal; otherwise tells the user, takes the choice when there is one,
// carries it out and removes the journal once all is done. A restore cut short while unpacking
// has changed nothing yet, so it is always put back. True when no journal is left.
bool SettleInterruptedRestore(JournalStore& journal, RestoreDisk& disk, lang::Messages& messages,
                              RecoveryChoice choice);

// At start-up: settles it, asking the user.
void RecoverInterruptedRestore(JournalStore& journal, RestoreDisk& disk, lang::Messages& messages);

}  // namespace brv::catalogue
