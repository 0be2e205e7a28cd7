#pragma once
// The list's check command: reads every archive of a stored set back in full and says what a
// restore could still give back. A set found damaged stays marked in the list until a check
// finds it whole again.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backup/backup_ports.hpp"
#include "backup/operation_guard.hpp"
#include "history/run_entry.hpp"
#include "restore/restore_ports.hpp"
#include "restore/zip_check_archives.hpp"

namespace brv::catalogue {

// Which sets the last check found damaged: set name = the folder that was checked.
class CheckMarks {
 public:
  virtual ~CheckMarks() = default;
  // Every mark, read in one go.
  virtual std::map<std::wstring, std::wstring> DamagedSets() = 0;
  virtual void MarkDamaged(const std::wstring& setName, const std::wstring& folder) = 0;
  virtual void Clear(const std::wstring& setName) = 0;
};

struct CheckServices {
  lang::Messages& messages;
  RestoreDisk& disk;
  ZipCheckArchives& archives;
  RestoreWindows& windows;  // the progress window's title and the way back to the main window
  CheckMarks& marks;
  backup::PendingRestoreCheck& pendingRestore;
  backup::OperationSlot& operations;  // the program's one operation slot
  // The command line names parts and folders where the window has ticks.
  bool console = false;
};

struct CheckReport {
  bool ran = false;  // false when nothing was attempted (no row, another operation, a restore cut short)
  history::RunOutcome outcome = history::RunOutcome::Failed;
  std::wstring setFolder;
  std::wstring reason;  // what the user was told, for anything but a whole set
};

// At most this many damaged members are named per archive; the rest are counted.
inline constexpr size_t kNamedMembers = 20;

// `selected` is the selected row of the list, or null. Does nothing while a backup or a
// restore runs.
CheckReport CheckSet(const ListRow* selected, CheckServices services);

// Adds the damage mark to the caption of every row whose set was last found damaged.
void MarkDamagedRows(std::vector<ListRow>& rows, CheckMarks& marks, const lang::Messages& messages);

}  // namespace brv::catalogue
