// The console's backup and restore: the window's BackupCommand and RestoreSet with the console
// in place of the folder dialog, the confirmation and the progress window.
#include <windows.h>

#include <algorithm>

#include "app/backup_operation.hpp"
#include "app/app_messages.hpp"
#include "app/run_records.hpp"
#include "app/win/console_context.hpp"
#include "backup/backup_messages.hpp"
#include "backup/backup_run.hpp"
#include "backup/operation_guard.hpp"
#include "backup/win/os_version.hpp"
#include "backup/win/space_probe.hpp"
#include "backup/win/system_ports.hpp"
#include "backup/zip_backup_archiver.hpp"
#include "catalogue/settings_catalogue_store.hpp"
#include "common/fill_in.hpp"
#include "common/path_rules.hpp"
#include "common/settings_keys.hpp"
#include "history/run_history.hpp"
#include "mailclient/win/installed_client.hpp"
#include "restore/restore_command.hpp"
#include "restore/restore_recovery.hpp"
#include "restore/win/protected_folders.hpp"
#include "restore/zip_restore_archives.hpp"
#include "win/system.hpp"
#include "win/win_error.hpp"
#include "zip/zip_archiver.hpp"

namespace brv {

namespace {

constexpr const lang::Message& kFolderMissing = Msg(L"CLI_NO_FOLDER");
constexpr const lang::Message& kDryRun = Msg(L"CLI_DRY_RUN");
constexpr const lang::Message& kNoParts = Msg(L"CLI_NO_PARTS");
constexpr const lang::Message& kNoMailFolder = Msg(L"CLI_NO_MAIL_FOLDER");
constexpr const lang::Message& kHereUserUnknown = Msg(L"CLI_HERE_USER");

// A folder as the user gave it, made absolute against the current folder.
std::wstring FullPath(const std::wstring& folder) {
  const DWORD size = ::GetFullPathNameW(folder.c_str(), 0, nullptr, nullptr);
  if (size == 0) return folder;
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(folder.c_str(), size, full.data(), nullptr);
  full.resize(length);
  return full;
}

// The folder dialog's part: the folder the command line named, confirmed at once.
class GivenFolder : public FolderPicker {
 public:
  explicit GivenFolder(std::wstring folder) : folder_(std::move(folder)) {}
  void SetStatusLine(const std::wstring&) override {}
  void SetFolder(const std::wstring& folder) override { folder_ = folder; }
  std::optional<Choice> Choose() override {
    if (folder_.empty()) return std::nullopt;
    return Choice{folder_, L""};
  }

 private:
  std::wstring folder_;
};

class ConsoleBackupWindows : public backup::BackupWindows {
 public:
  explicit ConsoleBackupWindows(const SettingsFile& settings, Console& console)
      : mail_(settings.ReadBool(kSettingsSection, kWorkingDirectoryCheckKey, true)),
        program_(settings.ReadBool(kSettingsSection, kProgramDirCheckKey, true)),
        variable_(settings.ReadBool(kSettingsSection, kVariableCheckKey, false)),
        console_(console) {}
  bool MailTicked() const override { return mail_; }
  bool ProgramTicked() const override { return program_; }
  bool VariableTicked() const override { return variable_; }
  void CloseSettingsWindow() override {}
  void HideBackupList() override {}
  void CloseMainWindow() override {}
  void HideProgressWindow() override { console_.EndProgress(); }
  void ShowStep(const std::wstring& step) override { console_.SetProgressLabel(step); }
  void ShowMainWindow() override {}
  void ProcessPendingMessages() override {}
  bool CancelRequested() const override { return Console::CancelRequested(); }
  // A Ctrl+C pressed before the run began still ends it.
  void ClearCancelRequest() override {}

 private:
  bool mail_, program_, variable_;
  Console& console_;
};

class ConsoleNotifier : public backup::Notifier {
 public:
  explicit ConsoleNotifier(Console& console) : console_(console) {}
  void ShowSystemNotification(const std::wstring&, const std::wstring&, const std::wstring& text) override {
    console_.Line(text);
  }

 private:
  Console& console_;
};

// The values the window's settings give the backup command.
void LoadBackupState(backup::BackupState& state, SettingsFile& settings, const ConsoleMessages& messages) {
  state.SettingsIni = &settings;
  state.AutoDir = settings.ReadString(kSettingsSection, kAutoDirKey, messages.Text(Msg(L"MSG_21")));
  const mailclient::DiscoveredFolders found = mailclient::DiscoverInstalledMailClient();
  state.ClientProgDir = found.programDir ? *found.programDir : L"error";
  state.ClientMailDir = found.mailDir ? *found.mailDir : L"error";
  if (settings.ValueExists(kSettingsSection, kVariableDirKey)) {
    const std::wstring folder = settings.ReadString(kSettingsSection, kVariableDirKey, L"");
    if (win::FolderExists(folder)) state.VariableDir = folder;
  }
  state.bNoStatusMsg = settings.ReadBool(kSettingsSection, kNoMsgKey, false);
  // Nothing is closed after a command-line backup: there is no window to close.
  state.bCloseAfterBackup = false;
}

}  // namespace

int ConsoleBackup(ConsoleContext& c, const ConsoleCommand& command) {
  c.ShareOperationLock();
  backup::BackupState state;
  LoadBackupState(state, c.settings, c.messages);
  std::wstring target;
  if (!command.targetFolder.empty()) {
    target = FullPath(command.targetFolder);
    if (!win::FolderExists(target)) {
      c.console.ErrorLine(FillIn(c.messages.Text(kFolderMissing), {target}));
      return Code(ExitCode::Refused);
    }
    state.bUseStdDir = false;
  } else {
    // The standard folder, as the window's run takes it when it is set to.
    if (!c.settings.ValueExists(kSettingsSection, kAutoDirKey)) {
      c.console.ErrorLine(c.messages.Text(Msg(L"HIST_NO_STD_DIR_SET")));
      return Code(ExitCode::Refused);
    }
    if (!win::FolderExists(state.AutoDir)) {
      c.console.ErrorLine(FillIn(c.messages.Text(backup::Msg(L"HIST_NO_STD_DIR")),
                                 {WithoutTrailingBackslash(state.AutoDir)}));
      return Code(ExitCode::Refused);
    }
    state.bUseStdDir = true;
  }

  ConsoleArchiver engine(c.console);
  backup::ZipBackupArchiver packer(engine.archiver);
  GivenFolder dialog(target);
  ConsoleMailClient mailClient(c.console);
  backup::SystemClock clock;
  backup::SystemFiles files;
  backup::SystemRegistryExporter registry;
  ConsoleBackupWindows windows(c.settings, c.console);
  ConsoleNotifier notifier(c.console);
  backup::SystemSpaceProbe space(c.appDir + history::kHistoryFileName);
  backup::BackupCommand run(backup::BackupServices{state, c.messages, dialog, mailClient, clock, files, packer,
                                                   registry, engine.progress, windows, notifier, backup::SystemMajorVersion(), space,
                                                   c.pendingRestore, c.operations});
  const BackupOperationResult result = RunBackupOperation(
      {run, c.messages, c.RunClockOf(clock), c.Recorder(), c.disk, &c.settings, [&state] { return state.AutoDir; }},
      history::RunKind::Manual);
  const backup::BackupReport& report = result.report;
  if (!report.ran) return Code(ExitCode::Refused);
  // Refused before anything was written: a restore cut short, no installation, a set folder
  // inside a source, too little room (whose question the console answers No).
  if (report.outcome != history::RunOutcome::Completed && report.setFolder.empty()) return Code(ExitCode::Refused);
  return ExitOf(report.outcome);
}

namespace {

// The folder dialog's answers, in the order the restore asks: the set, then the empty folder
// of a restore elsewhere. A second ask for the same thing means the answer was refused.
class GivenFolders : public FolderPicker {
 public:
  explicit GivenFolders(std::vector<std::wstring> answers) : answers_(std::move(answers)) {}
  void SetStatusLine(const std::wstring&) override {}
  void SetFolder(const std::wstring&) override {}
  std::optional<Choice> Choose() override {
    if (next_ >= answers_.size()) return std::nullopt;
    const std::wstring folder = answers_[next_++];
    const std::wstring path = WithoutTrailingBackslash(folder);
    return Choice{folder, path.substr(path.find_last_of(L'\\') + 1)};
  }

 private:
  std::vector<std::wstring> answers_;
  size_t next_ = 0;
};

// The folder of the archive's tree whose path compares as `key` (a ComparablePath): either
// separator and any case, as Windows takes folder names.
const catalogue::MailFolderNode* FindMailFolder(const std::vector<catalogue::MailFolderNode>& nodes,
                                               const std::wstring& key) {
  for (const catalogue::MailFolderNode& node : nodes) {
    if (ComparablePath(node.path) == key) return &node;
    if (const catalogue::MailFolderNode* found = FindMailFolder(node.children, key)) return found;
  }
  return nullptr;
}

// The confirmation's part: the command line's parts; without "/yes" only what would be done.
class GivenChoice : public catalogue::RestoreConfirmation {
 public:
  GivenChoice(const ConsoleCommand& command, ConsoleMessages& messages, Console& console)
      : command_(command), messages_(messages), console_(console) {}

  std::optional<catalogue::PartsChoice> ChooseParts(const Describe& describe,
                                                    const std::vector<catalogue::RestorePart>& offered) override {
    using catalogue::RestorePart;
    catalogue::PartsChoice choice;
    const RestoreChoice& wanted = command_.parts;
    for (RestorePart part : offered) {
      const bool take = part == RestorePart::Mail      ? wanted.mail
                        : part == RestorePart::Program ? wanted.program
                        : part == RestorePart::User    ? wanted.user
                                                       : wanted.registry;
      if (take) choice.parts.push_back(part);
    }
    if (choice.parts.empty()) {
      console_.ErrorLine(messages_.Text(kNoParts));
      refused = true;
      return std::nullopt;
    }
    if (!command_.mailFolder.empty()) {
      const bool mailOffered = std::find(choice.parts.begin(), choice.parts.end(), RestorePart::Mail) != choice.parts.end();
      // The tree is kept while the node found in it is used.
      const std::vector<catalogue::MailFolderNode> tree =
          mailOffered && readTree_ ? readTree_() : std::vector<catalogue::MailFolderNode>{};
      const catalogue::MailFolderNode* node = FindMailFolder(tree, ComparablePath(command_.mailFolder));
      if (!node) {
        console_.ErrorLine(FillIn(messages_.Text(kNoMailFolder), {command_.mailFolder}));
        refused = true;
        return std::nullopt;
      }
      choice.mailFolders = {node->path};
    }
    choice.elsewhere = !command_.intoFolder.empty();
    if (command_.here) {
      for (const catalogue::HereOffer& offer : offers_) {
        const bool chosen = std::find(choice.parts.begin(), choice.parts.end(), offer.part) != choice.parts.end();
        if (!offer.here.empty()) {
          choice.here.push_back({offer.part, offer.here});
        } else if (chosen && offer.origin != catalogue::RecordedOrigin::Here) {
          // The window asks for its place; a script names the parts it can restore.
          console_.ErrorLine(FillIn(messages_.Text(kHereUserUnknown),
                                    {WithoutTrailingBackslash(offer.recorded)}));
          refused = true;
          return std::nullopt;
        }
      }
    }
    dryRun = !command_.confirmed;
    // Into another folder, the restore itself says what goes where once it has the folder,
    // and asks again: answered No without "/yes".
    if (choice.elsewhere) return choice;
    // What the window's confirmation says for this choice: what is replaced, what stays.
    console_.Line(describe(choice));
    if (dryRun) {
      console_.Line(messages_.Text(kDryRun));
      return std::nullopt;
    }
    return choice;
  }
  void OpenFolder(const std::wstring&) override {}
  void OfferMailFolders(std::function<std::vector<catalogue::MailFolderNode>()> readTree) override {
    readTree_ = std::move(readTree);
  }
  void OfferThisComputer(const std::vector<catalogue::HereOffer>& offers,
                         std::function<std::optional<std::wstring>()>) override {
    offers_ = offers;
  }

  bool dryRun = false;
  bool refused = false;

 private:
  const ConsoleCommand& command_;
  ConsoleMessages& messages_;
  Console& console_;
  std::function<std::vector<catalogue::MailFolderNode>()> readTree_;
  std::vector<catalogue::HereOffer> offers_;
};

}  // namespace

namespace {

// Why a "/into" folder cannot take a restore before anything is made; nullopt when it can.
std::optional<std::wstring> RefuseIntoFolder(const std::wstring& into, const ConsoleMessages& messages) {
  // A relative path would go wherever the console happens to stand, the system folder for a
  // console started as administrator.
  if (!IsFullPath(into)) return FillIn(messages.Text(Msg(L"CLI_INTO_RELATIVE")), {into});
  if (NamesDevice(into)) return FillIn(messages.Text(Msg(L"CLI_INTO_DEVICE")), {into});
  const std::wstring root = into.substr(0, RootLength(into));
  if (!win::FolderExists(root)) {
    const DWORD error = ::GetLastError();
    return FillIn(messages.Text(Msg(L"CLI_INTO_UNREACHABLE")),
                  {WithoutTrailingBackslash(root), win::SystemMessage(error)});
  }
  return std::nullopt;
}

}  // namespace

int ConsoleRestore(ConsoleContext& c, const ConsoleCommand& command) {
  // Without "/yes" nothing changes: what would be done is shown even while another copy runs
  // an operation.
  if (command.confirmed) c.ShareOperationLock();
  catalogue::SettingsCatalogueStore store(c.settings);
  int refused = 0;
  const std::optional<catalogue::ListRow> row = c.FindUsableSet(store, command.set, refused);
  if (!row) return refused;
  std::vector<std::wstring> answers{row->folder};
  std::wstring madeInto;
  if (!command.intoFolder.empty()) {
    const std::wstring into = WithoutTrailingBackslash(command.intoFolder);
    if (const std::optional<std::wstring> why = RefuseIntoFolder(into, c.messages)) {
      c.console.ErrorLine(*why);
      return Code(ExitCode::Refused);
    }
    // A folder that is not there yet is made, empty, as the restore elsewhere wants it; it goes
    // again unless the restore put something into it.
    if (!win::FolderExists(into)) {
      if (!::CreateDirectoryW(into.c_str(), nullptr)) {
        const DWORD error = ::GetLastError();
        c.console.ErrorLine(FillIn(c.messages.Text(Msg(L"CLI_INTO_NOT_MADE")), {into, win::SystemMessage(error)}));
        return Code(ExitCode::Refused);
      }
      madeInto = into;
    }
    answers.push_back(into);
  }
  // Only an empty folder goes: the one made above, nothing put into it.
  struct MadeFolder {
    const std::wstring& path;
    ~MadeFolder() {
      if (!path.empty()) ::RemoveDirectoryW(path.c_str());
    }
  } madeFolder{madeInto};
  // With "/yes" the questions the restore asks on the way (the registry import) are answered
  // Yes: the parts to restore were chosen on the command line.
  c.messages.answer = command.confirmed;
  GivenFolders chooser(answers);
  GivenChoice confirmation(command, c.messages, c.console);
  ConsoleArchiver engine(c.console);
  catalogue::ZipRestoreArchives archives(engine.archiver, [] { return Console::CancelRequested(); });
  ConsoleRestoreWindows windows(c.console);
  backup::SystemClock clock;
  const auto restore = [&] {
    catalogue::RestoreServices services{c.messages, chooser, c.disk, archives, windows, c.operations,
                                        catalogue::SystemProtectedFolders(c.settings.path()), &c.journal,
                                        &confirmation, &c.pendingRestore};
    const catalogue::ThisComputer here = catalogue::ThisComputersFolders();
    services.thisComputer = &here;
    catalogue::RestoreReport report = catalogue::RestoreSet(&*row, services);
    // What was only shown is no run.
    if (confirmation.dryRun) report.ran = false;
    return report;
  };
  const catalogue::RestoreReport report =
      RunRecorded<catalogue::RestoreReport>(history::RunKind::Restore, c.RunClockOf(clock), c.Recorder(), restore);
  if (confirmation.dryRun) {
    if (!command.intoFolder.empty()) c.console.Line(c.messages.Text(kDryRun));
    return Code(ExitCode::Done);
  }
  if (!report.ran) return Code(ExitCode::Refused);
  if (report.refused) return Code(ExitCode::Refused);
  return ExitOf(report.outcome);
}

int ConsoleRecover(ConsoleContext& c, const ConsoleCommand& command) {
  c.ShareOperationLock();
  // No backup or restore may start while the folders are being sorted out.
  backup::OperationGuard guard(c.operations, backup::OperationKind::Recovery);
  if (!guard.Held()) return Code(ExitCode::Refused);
  if (!c.journal.Read()) {
    c.console.Line(c.messages.Text(Msg(L"CLI_NOTHING_TO_RECOVER")));
    return Code(ExitCode::Done);
  }
  const bool settled = catalogue::SettleInterruptedRestore(
      c.journal, c.disk, c.messages,
      command.keepRestored ? catalogue::RecoveryChoice::KeepRestored : catalogue::RecoveryChoice::PutBack);
  return Code(settled ? ExitCode::Done : ExitCode::Failed);
}

}  // namespace brv
