/*
 * Joins the backup command to the real windows and system services and runs operations over it.
 * The controller owns the archiver; the adapters wrap the window parts and go to the command as
 * its services, while the progress handlers are hooked to the same archiver. Run executes an
 * operation and afterwards carries out a close that the command asked for meanwhile. The cancel
 * flag and the automatic-run flag are held by reference, so a change made outside is seen at the
 * next read.
 */
#include "backup/win/backup_controller.hpp"

#include <commctrl.h>

#include <utility>

#include "backup/backup_run.hpp"
#include "backup/progress_handlers.hpp"
#include "backup/win/os_version.hpp"
#include "backup/win/space_probe.hpp"
#include "backup/win/still_open_box.hpp"
#include "backup/win/system_notification.hpp"
#include "backup/win/system_ports.hpp"
#include "backup/win/taskbar_progress.hpp"
#include "backup/zip_backup_archiver.hpp"
#include "backup/win/progress_step.hpp"
#include "ui/message_boxes.hpp"
#include "win/system.hpp"

namespace brv::backup {

namespace {

// One object serves the command and the progress handlers, so both act on the same windows and the
// same cancel flag.
class Windows : public BackupWindows, public ProgressView {
 public:
  explicit Windows(BackupWindowParts& parts) : p_(parts) {}

  bool MailTicked() const override { return p_.mainWindow.Checked(L"WorkingDirectory_Check"); }
  bool ProgramTicked() const override { return p_.mainWindow.Checked(L"ProgramDir_check"); }
  bool VariableTicked() const override { return p_.mainWindow.Checked(L"variable_check"); }
  void CloseSettingsWindow() override {
    // The callback may be empty, and calling an empty std::function would throw.
    if (p_.closeSettingsWindow) p_.closeSettingsWindow();
  }
  void HideBackupList() override {
    if (p_.hideBackupList) p_.hideBackupList();
  }
  // Closing ends the program and releases the settings file, so it waits until the command
  // has returned; see BackupController::bck_saveClick.
  void CloseMainWindow() override { closeRequested = true; }
  void HideProgressWindow() override { ::ShowWindow(p_.progressWindow.hwnd(), SW_HIDE); }
  void ShowStep(const std::wstring& step) override { ShowProgressStep(p_.progressWindow, step); }
  void ShowMainWindow() override { ::ShowWindow(p_.mainWindow.hwnd(), SW_SHOW); }
  void ProcessPendingMessages() override { win::ProcessPendingMessages(); }
  bool CancelRequested() const override { return p_.bCancel; }
  void ClearCancelRequest() override { p_.bCancel = false; }

  // ProgressView
  void ShowProgressWindow() override {
    ::ShowWindow(p_.progressWindow.hwnd(), SW_SHOW);
    ::SetForegroundWindow(p_.progressWindow.hwnd());
  }
  void HideMainWindow() override {
    // The settings panel belongs to the main window: left on its own it would stand beside
    // the progress window for the whole check or restore.
    if (p_.closeSettingsWindow) p_.closeSettingsWindow();
    ::ShowWindow(p_.mainWindow.hwnd(), SW_HIDE);
  }
  void SetOverallPosition(int position) override { SetBar(L"gOverall", position); }
  void SetFilePosition(int position) override { SetBar(L"gFile", position); }
  void SetFileLabel(const std::wstring& caption, const std::wstring& hint) override {
    p_.progressWindow.SetCaption(L"lbFile", caption);
    p_.progressWindow.SetHint(L"lbFile", hint);
  }
  int FileLabelTextWidth(std::wstring_view text) const override {
    return p_.progressWindow.MeasureText(L"lbFile", text);
  }
  void ShowMessage(const std::wstring& text) override {
    ShowNotice(nullptr, text);
  }

  // Set during an operation; Run reads and clears it once the operation has returned.
  bool closeRequested = false;

 private:
  void SetBar(const wchar_t* name, int position) {
    ::SendMessageW(p_.progressWindow.Handle(name), PBM_SETPOS, static_cast<WPARAM>(position), 0);
  }

  BackupWindowParts& p_;
};

// Passes the question on to the callback in the window parts; with none set there is no refusal.
class PendingRestore : public PendingRestoreCheck {
 public:
  explicit PendingRestore(BackupWindowParts& parts) : p_(parts) {}
  std::optional<std::wstring> Refusal() override {
    return p_.pendingRestore ? p_.pendingRestore() : std::nullopt;
  }

 private:
  BackupWindowParts& p_;
};

}  // namespace

// Members are built in the order of their declaration below, whatever the initialiser list says,
// and several take references to earlier ones: the windows need the parts, the handlers need the
// windows and the taskbar, and the command needs the services it is given. A new service must
// therefore be declared before the command. Destruction runs the other way, so the command goes
// first.
struct BackupController::Adapters {
  Adapters(BackupWindowParts windowParts, zip::TZipArchiver& archiver)
      : parts(std::move(windowParts)),
        messages(parts.lang, parts.mainWindow),
        mailClient([this](const std::wstring& text) {
          return AskRetryStillOpen(parts.mainWindow.hwnd(), parts.lang, text);
        }),
        windows(parts),
        taskbar(parts.mainWindow.hwnd()),
        packer(archiver),
        handlers(windows, taskbar, parts.state.bAutoBackup),
        space(parts.historyFile),
        pendingRestore(this->parts),
        command(BackupServices{parts.state, messages,
                               parts.dirDialog, mailClient, clock, files, packer, registry,
                               taskbar, windows, notifier, SystemMajorVersion(), space, pendingRestore,
                               parts.operations}) {}

  BackupWindowParts parts;
  MessageBoxes messages;
  InstalledMailClient mailClient;
  SystemClock clock;
  SystemFiles files;
  SystemRegistryExporter registry;
  Windows windows;
  WindowsTaskbarProgress taskbar;
  BalloonNotifier notifier;
  ZipBackupArchiver packer;
  ProgressHandlers handlers;
  SystemSpaceProbe space;
  PendingRestore pendingRestore;
  BackupCommand command;
};

// The adapters are given the archiver, which the class declares before them, so it is built
// earlier and destroyed later. The events can be attached once the adapters, and with them the
// handlers, exist.
BackupController::BackupController(BackupWindowParts parts) {
  zip::ApplyProgramSettings(archiver_);
  adapters_ = std::make_unique<Adapters>(std::move(parts), archiver_);
  adapters_->handlers.Attach(archiver_);
}

// Defined here because unique_ptr needs the complete Adapters type to delete it, and the header
// just declares that type.
BackupController::~BackupController() = default;

lang::Messages& BackupController::Messages() { return adapters_->messages; }

void BackupController::Run(const std::function<void(BackupCommand& command)>& operation) {
  Windows& windows = adapters_->windows;
  // An operation that ended by an exception may have left a request behind; without this reset it
  // would close the window after the next operation.
  windows.closeRequested = false;
  operation(adapters_->command);
  // The exchange clears the flag before the close action runs, so one request leads to one close.
  if (std::exchange(windows.closeRequested, false) && adapters_->parts.closeMainWindow) {
    adapters_->parts.closeMainWindow();
  }
}

void BackupController::AwaitCompletionNotice() {
  BalloonNotifier& notifier = adapters_->notifier;
  if (!notifier.Showing()) return;
  constexpr UINT kUsualSeconds = 5, kGraceSeconds = 10;
  ULONG seconds = 0;
  // The system gives its duration in seconds. If the call fails or yields 0, 5 is used, and the
  // limit passed below is (5 + 10) * 1000 = 15000 milliseconds.
  if (!::SystemParametersInfoW(SPI_GETMESSAGEDURATION, 0, &seconds, 0) || seconds == 0) seconds = kUsualSeconds;
  notifier.WaitUntilOver((seconds + kGraceSeconds) * 1000);
}

}  // namespace brv::backup
