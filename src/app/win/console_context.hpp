#pragma once
// What every console command works with: the program's folder, its settings file and language,
// and the console in place of the message boxes, the progress window and the main window.
#include <memory>
#include <optional>
#include <string>

#include "app/app_messages.hpp"
#include "app/console_command.hpp"
#include "app/run_recorder.hpp"
#include "app/settings_migration.hpp"
#include "app/win/console.hpp"
#include "app/win/version_info.hpp"
#include "backup/backup_ports.hpp"
#include "backup/progress_handlers.hpp"
#include "backup/win/named_operation_lock.hpp"
#include "backup/win/system_ports.hpp"
#include "history/run_entry.hpp"
#include "ini/settings_file.hpp"
#include "lang/language_file.hpp"
#include "common/settings_keys.hpp"
#include "restore/restore_journal.hpp"
#include "restore/restore_pending.hpp"
#include "restore/restore_ports.hpp"
#include "restore/win/windows_restore_disk.hpp"
#include "win/file_io.hpp"
#include "zip/zip_archiver.hpp"

namespace brv {

// The settings' language, read from the program's own language resource: the same texts the
// window shows, without unpacking the files into TEMP.
class ConsoleMessages : public lang::Messages {
 public:
  ConsoleMessages(Console& console, int languageCode);
  std::wstring Text(const lang::Message& message) const override;
  void Show(const std::wstring& text) override { console_.Line(text); }
  void ShowOkConfirmation(const std::wstring& text) override { console_.Line(text); }
  // Nothing waits for an answer on the console: the question is printed and answered with
  // `answer`, No unless the command was confirmed with "/yes".
  bool Ask(const std::wstring& text) override {
    console_.Line(text);
    // Whoever reads the log later sees what was decided, not only what was asked.
    console_.Line(answer ? Text(Msg(L"CLI_ANSWER_YES"))
                         : Text(Msg(L"CLI_ANSWER_NO")));
    return answer;
  }

  bool answer = false;

 private:
  Console& console_;
  lang::LanguageFile file_;
};

// The progress window's part: a percentage on the console; Ctrl+C is its cancel link.
class ConsoleProgress : public backup::ProgressView, public backup::TaskbarProgress {
 public:
  explicit ConsoleProgress(Console& console) : console_(console) {}
  void ShowProgressWindow() override { console_.StartProgress(); }
  void HideProgressWindow() override { console_.EndProgress(); }
  void ShowMainWindow() override {}
  void HideMainWindow() override {}
  void SetOverallPosition(int position) override { console_.Progress(position); }
  void SetFilePosition(int) override {}
  void SetFileLabel(const std::wstring&, const std::wstring&) override {}
  int FileLabelTextWidth(std::wstring_view text) const override { return static_cast<int>(text.size()); }
  bool CancelRequested() const override { return Console::CancelRequested(); }
  void ProcessPendingMessages() override {}
  void ShowMessage(const std::wstring& text) override { console_.ErrorLine(text); }
  void SetProgress(int, int) override {}

 private:
  Console& console_;
};

// The archive component with the program's settings and the progress window's handlers,
// which here print to the console.
struct ConsoleArchiver {
  explicit ConsoleArchiver(Console& console);
  zip::TZipArchiver archiver;
  ConsoleProgress progress;
  bool unattended = false;  // progress is shown: somebody is watching the console
  backup::ProgressHandlers handlers{progress, progress, unattended};
};

// The restore's and the check's windows: the steps as lines; The Bat! and the registry as the
// window's restore reaches them.
// The Bat! for a console command: nobody answers when it stays open; the reason is said, and
// the command stops.
class ConsoleMailClient : public backup::InstalledMailClient {
 public:
  explicit ConsoleMailClient(Console& console)
      : InstalledMailClient([&console](const std::wstring& text) {
          console.ErrorLine(text);
          return false;
        }) {}
};

class ConsoleRestoreWindows : public catalogue::RestoreWindows {
 public:
  explicit ConsoleRestoreWindows(Console& console) : console_(console), mailClient_(console) {}
  void ToggleBackupList() override {}
  void HideBackupList() override {}
  backup::MailClient& MailClient() override { return mailClient_; }
  registry::ImportResult ImportRegistryText(const std::string& bytes) override;
  // The step labels the percentages that follow it.
  void ShowStep(const std::wstring& text) override { console_.SetProgressLabel(text); }
  void ReturnToMainWindow() override { console_.EndProgress(); }

 private:
  Console& console_;
  ConsoleMailClient mailClient_;
};

struct ConsoleContext {
  Console console;
  std::wstring appDir = RunningProgramFolder();
  win::WindowsFileStore files;
  SettingsFile settings{appDir + kSettingsFileName, files};
  ConsoleMessages messages{console, settings.ReadInteger(kSettingsSection, kLanguageKey, 0)};
  catalogue::WindowsRestoreDisk disk{files};
  catalogue::FileJournalStore journal{files, appDir + catalogue::kJournalFileName};
  // Nobody answers on the console: a restore cut short refuses every command that changes
  // something, and says how to settle it.
  catalogue::PendingRestoreGate pendingRestore{journal, disk, messages, catalogue::PendingRestorePolicy::Refuse,
                                               catalogue::kSettleOnConsole};
  // The command's one operation slot.
  backup::OperationSlot operations;

  // Adds the line to the run history beside the settings file; a failure costs only the line.
  void Record(const history::RunEntry& entry);
  RunRecorder Recorder() {
    return RunRecorder([this](const history::RunEntry& entry) { Record(entry); });
  }
  static RunClock RunClockOf(backup::Clock& clock) { return {clock, [] { return ::GetTickCount64(); }}; }
  // For a command that changes something: its operation shares the lock of every copy of the
  // program, so it is refused, and says what runs and since when, while the window's copy or
  // another command runs one. An idle window does not stand in its way.
  void ShareOperationLock();
  // Whether the command's operation was refused for one that runs in another copy.
  bool refusedBusy = false;
  ConsoleContext() = default;
  ~ConsoleContext();
  ConsoleContext(const ConsoleContext&) = delete;
  ConsoleContext& operator=(const ConsoleContext&) = delete;
  // The set that `given` names, when it is there and can be reached; otherwise says why and
  // sets `exitCode`.
  std::optional<catalogue::ListRow> FindUsableSet(catalogue::CatalogueStore& store, const std::wstring& given,
                                                  int& exitCode);

 private:
  std::unique_ptr<backup::NamedOperationLock> lock_;
};

inline int Code(ExitCode code) { return static_cast<int>(code); }
// Done, failed or cancelled, as a run ended.
int ExitOf(history::RunOutcome outcome);

int ConsoleBackup(ConsoleContext& c, const ConsoleCommand& command);
int ConsoleRestore(ConsoleContext& c, const ConsoleCommand& command);
// "recover keep" and "recover undo": the window's two answers to a restore cut short.
int ConsoleRecover(ConsoleContext& c, const ConsoleCommand& command);

}  // namespace brv
