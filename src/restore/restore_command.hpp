#pragma once
// The restore button: writes a chosen backup set back to the folders it came from, then offers
// the registry import. The folders the user has now stay whole until every archive has been
// unpacked completely, and come back if the swap fails.
#include "backup/backup_ports.hpp"
#include "restore/restore_here.hpp"
#include "restore/restore_journal.hpp"
#include "restore/restore_parts.hpp"
#include "restore/restore_ports.hpp"
#include "restore/restore_targets.hpp"
#include "history/run_entry.hpp"

namespace brv::catalogue {

inline constexpr wchar_t kRegistryExportFile[] = L"TheBat!.reg";

struct RestoreServices {
  lang::Messages& messages;
  FolderChooser& chooser;
  RestoreDisk& disk;
  RestoreArchives& archives;
  RestoreWindows& windows;
  ProtectedFolders protectedFolders = {};
  // Where the restore records its steps before the folders change; none: not recorded.
  JournalStore* journal = nullptr;
  // Where the user ticks the parts; none: the Yes/No box of the messages, and every part.
  RestoreConfirmation* confirmation = nullptr;
  // Settles or refuses a restore cut short before this one begins; none: an unsettled journal
  // refuses the restore, which would otherwise write over it.
  backup::PendingRestoreCheck* pendingRestore = nullptr;
  // Where The Bat!'s folders are on this computer, offered instead of the recorded ones; none:
  // the recorded folders alone.
  const ThisComputer* thisComputer = nullptr;
};

// How a restore ended, for the run history.
struct RestoreReport {
  bool ran = false;  // false when nothing was attempted (no row, another operation, no folder, a
                     // restore cut short that is not settled)
  history::RunOutcome outcome = history::RunOutcome::Failed;
  std::wstring setFolder;
  std::wstring reason;  // the failure message the user saw, or the steps left out
  bool refused = false;  // its targets were refused before anything changed
};

// restore_bck_buttonClick; `selected` is the selected row of the list, or null. Does nothing
// while a backup or another restore runs.
RestoreReport RestoreSet(const ListRow* selected, RestoreServices services);

}  // namespace brv::catalogue
