#pragma once
// A restore cut short comes before every backup, restore and check, whichever door starts it:
// until it is settled its folders may hold neither the user's content nor the set's, so a
// backup would save the gap and a new restore would lose the record of where the content is.
#include <optional>
#include <string>

#include "backup/backup_ports.hpp"
#include "restore/restore_journal.hpp"
#include "restore/restore_messages.hpp"
#include "restore/restore_ports.hpp"

namespace brv::catalogue {

// Who settles it: the window asks the user as at start-up; where nobody can answer (the
// console, the daily run) the operation is refused with the folders and how to settle them.
// A restore cut short while unpacking had changed nothing: it is undone at once, at every door.
enum class PendingRestorePolicy { Ask, Refuse };

class PendingRestoreGate : public backup::PendingRestoreCheck {
 public:
  // `howToSettle` is the last line of a refusal, the door's own way to settle it.
  PendingRestoreGate(JournalStore& journal, RestoreDisk& disk, lang::Messages& messages, PendingRestorePolicy policy,
                     const lang::Message& howToSettle)
      : journal_(journal), disk_(disk), messages_(messages), policy_(policy), howToSettle_(howToSettle) {}

  std::optional<std::wstring> Refusal() override;

 private:
  JournalStore& journal_;
  RestoreDisk& disk_;
  lang::Messages& messages_;
  PendingRestorePolicy policy_;
  const lang::Message& howToSettle_;
};

}  // namespace brv::catalogue
