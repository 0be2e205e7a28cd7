#pragma once
#include <exception>
#include <optional>
#include <string>
#include <vector>
// The backup command: the button handler that decides where the set goes, and the run that
// writes it.
#include "backup/backup_ports.hpp"
#include "backup/backup_sources.hpp"
#include "backup/backup_state.hpp"
#include "backup/mail_client_closing.hpp"
#include "history/run_entry.hpp"

namespace brv::backup {

// Everything the command works with; the caller owns all of it.
struct BackupServices {
  BackupState& state;
  lang::Messages& messages;
  FolderDialog& dialog;
  MailClient& mailClient;
  Clock& clock;
  BackupFileSystem& files;
  BackupArchiver& archiver;
  RegistryExporter& registry;
  TaskbarProgress& taskbar;
  BackupWindows& windows;
  Notifier& notifier;
  SystemVersion& version;
  SpaceProbe& space;
  PendingRestoreCheck& pendingRestore;
};

// How the last command ended, for the run history.
struct BackupReport {
  bool ran = false;  // false when another operation held the program and nothing happened
  history::RunOutcome outcome = history::RunOutcome::Failed;
  std::wstring setFolder;  // the set folder once it was named, without its trailing backslash
  uint64_t bytesRead = 0;
  uint64_t bytesWritten = 0;
  uint64_t bytesReused = 0;  // of bytesRead, taken over from the previous set's archives
  std::wstring reason;  // what the user was told went wrong or was left out, line by line
  // What a catalogued set lacks of what was asked for: ticked sources that were not there, the
  // registry export. Not empty exactly when the outcome is Incomplete.
  std::vector<std::wstring> notBackedUp;
};

inline constexpr wchar_t kRegistryExportFailed[] = L"Can't create TheBat!.reg";
inline constexpr wchar_t kExceptionPrefix[] = L"Exception: ";

class BackupCommand {
 public:
  explicit BackupCommand(BackupServices services) : s_(services) {}

  // The click on bck_save; the daily timer calls it too, with bAutoBackup set. Does nothing
  // while another backup or a restore is running. True when a set was written and catalogued.
  bool bck_saveClick();
  // Writes one set into the folder that the folder dialog holds; true when it was catalogued.
  bool RunBackup();

  const BackupReport& LastReport() const { return report_; }

 private:
  // What happened to the set; decides how the run ends.
  enum class Outcome { Completed, Invalid, Cancelled };
  Outcome WriteSet();
  // The set folder would lie inside a folder being packed: every run would pack the earlier
  // sets again. Says so and is true; nothing has been written then.
  bool RefuseSetInsideSource();
  // The estimate does not fit into the target volume's free space: an unattended run is
  // skipped, the user is asked. True when the run may go on; nothing has been written.
  bool EnoughRoom();
  void ShowLeftOut();
  void RecyclePartialSet();
  // The final message of a set that lacks a part that was asked for, in place of the notice.
  void ShowIncomplete();
  // Tells the user that the settings file refused the set's catalogue entry, and why.
  void TellNotRecorded(const std::exception_ptr& error);
  std::wstring TakeSetName();
  // The previous set's archive of the folder, when reuse is on and there is one.
  std::wstring PreviousArchive(const SourceStep& step, const std::wstring& folder);
  void EndCancelled();
  // A source or the registry export left out of the set, named for the final message.
  void LeaveOut(const lang::Message& source, const std::wstring& folder);
  // Shows the message and keeps it as the run's reason.
  void Tell(const std::wstring& text);
  // Once the set is written or abandoned: The Bat!, when this run closed it.
  void StartMailClientAgain(MailClientClosing& closing);

  BackupServices s_;
  bool setFolderMade_ = false;
  std::vector<std::wstring> linksNotFollowed_;
  std::vector<std::wstring> skippedFolders_;
  std::vector<std::wstring> grownFiles_;
  // Why The Bat! could not be started again, for the run's last message.
  std::optional<std::wstring> restartProblem_;
  std::vector<std::wstring> reuseRefused_;
  BackupReport report_;
};

}  // namespace brv::backup
