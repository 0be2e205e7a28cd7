#pragma once
// The main controller: the main window tb_form with its handlers, the shared state, the
// settings and progress windows it creates, and the translation component.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/run_recorder.hpp"
#include "app/shared_state.hpp"
#include "app/status_words.hpp"
#include "app/win/dir_dialog.hpp"
#include "app/win/main_window.hpp"
#include "backup/win/frm_progress.hpp"
#include "history/run_entry.hpp"
#include "lang/lang_system.hpp"
#include "lang/language_switch.hpp"
#include "schedule/win/keep_form.hpp"
#include "schedule/win/text_form.hpp"
#include "ui/window.hpp"
#include "ui/window_registry.hpp"
#include "win/file_io.hpp"

namespace brv {

namespace backup {
class BackupController;
class NamedOperationLock;
}
namespace schedule {
class TrayIcon;
}
namespace catalogue {
class CatalogueController;
}

// Timers and the notification-area message of the main window.
inline constexpr UINT kStartTimer = 1;
inline constexpr UINT kGoExtOut = 2;
inline constexpr UINT kGoExtIn = 3;
inline constexpr UINT kAutoBackupTimer = 4;
inline constexpr UINT kMessageTimer = 5;
inline constexpr UINT kTrayMessage = WM_APP + 1;
// Posted when the main window opens: the alert of a failed unattended run comes after the show.
inline constexpr UINT kRunAlertMessage = WM_APP + 2;
// Posted when the main window first opens: a restore cut short is resolved before anything else.
inline constexpr UINT kRecoveryMessage = WM_APP + 3;

class Ttb_form : public Ttb_formEvents, private lang::LanguageSwitchHost {
 public:
  explicit Ttb_form(CommandLine commandLine);
  ~Ttb_form() override;

  // Creates the three windows in start-up order; the main window stays hidden until Show.
  void Create();
  void Show(int showCommand);
  // After the main loop: lets a completion notice still on screen have its time.
  void AwaitCompletionNotice();

  ui::Window& window() { return main_; }
  SharedState& state() { return state_; }
  lang::Tlang_system& lang_system() { return lang_system_; }
  Text_form& ext_form() { return ext_form_; }
  TfrmProgress& frmProgress() { return frmProgress_; }

  // The one folder browser of the main window, shared by every command that asks for a folder.
  TDirDialog Dir_Dialog{[this] { return ::IsWindowVisible(main_.hwnd()) ? main_.hwnd() : nullptr; }};

  void SetLanguage(int code);
  void LoadSettings();
  void Size_label();
  void HideBackupList();
  // The list panel shows exactly while the window is taller than its collapsed height.
  bool BackupListOpen();
  void read_data();
  // Slides the settings panel shut if it is open or opening; for commands that need it closed.
  void CloseSettingsPanel();

  // Handlers of the window's controls.
  void logo_imageMouseDown() override;
  void close_labelClick() override;
  void mini_labelClick() override;
  void menu_imgClick() override;
  void donateButtonClick() override;
  void de_langClick() override;
  void en_langClick() override;
  void bck_saveClick() override;
  void RegBckButtonClick() override;
  void RegBckClick() override;
  void KeyBckClick() override;
  void bck_restoreClick() override;
  void ProgramDir_labelClick() override;
  void WorkingDirectory_LabelClick() override;
  void variable_dir_labelClick() override;
  void ProgramDir_checkClick() override;
  void WorkingDirectory_CheckClick() override;
  void variable_checkClick() override;
  void restore_bck_buttonClick() override;
  void del_backup_buttonClick() override;
  void check_backup_buttonClick() override;
  void keep_backup_buttonClick() override;
  void search_backupClick() override;

 private:
  void FormCreate();
  void FormShow();
  void FormClose();
  void start_timerTimer();
  void auto_bck_timerTimer();
  void message_timerTimer();
  void CreateScheduleParts();
  void SyncLogonTask();
  bool HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void StartClosingSlide();
  void go_ext_outTimer();
  void go_ext_inTimer();
  void WMWindowPosChanging(WINDOWPOS& position);
  void CreateBackupController();
  void CreateCatalogueController();
  void TASKBAR_ICONClick();
  // The icon's menu and the system's close command (tb_form_tray.cpp).
  void TASKBAR_ICONMenu();
  void TrayExit();
  // The close handler of the main window.
  void FormCloseQuery();
  // Closes the main window, which ends the program, also while the automatic backup is on.
  void EndProgram();
  bool HandleTrayMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // The log-on task starts another program than this one: told once per start.
  static UINT ForeignTaskMessage();
  void TellForeignTask();
  void ShowTrayIcon(bool visible);
  // The settings window's link to the retention rule, in words.
  void ShowKeepRule();
  void ApplyDailyTime();
  void DiscoverMailClient();
  void CheckVariableDirOverlap();
  void SetFolderLabel(const wchar_t* label, const std::wstring& text);
  bool IsAppInRun() const;
  int CollapsedHeight() const;

  // The run history and the alert of an unattended run that did not succeed (tb_form_history.cpp).
  struct RunStart {
    WallClockTime time;
    ULONGLONG ticks = 0;
  };
  struct PendingAlert {
    WallClockTime start;
    history::RunOutcome outcome;
    std::wstring reason;
  };
  static RunStart BeginRun();
  void OpenRunJournal();
  // `alert`: an unattended run that failed or was skipped raises the alert.
  void RecordRun(const history::RunEntry& entry, bool alert = true);
  void RecordSkippedDailyRun(bool catchUp, const std::wstring& reason, bool alert);
  std::wstring NoStandardFolderReason();
  // A later completed daily run: the warning icon, its tooltip and the pending box go.
  void ClearRunAlert();
  // How long ago the last completed backup was, for the alert box.
  std::wstring LastCompletedText();
  // Reads the last backup and the last good one from the history, then RefreshStatus.
  void ShowLastRun();
  // The footer and the tray icon's tooltip, brought up to the present minute.
  void RefreshStatus();
  StatusTexts Texts();
  // The stored daily time; empty when none can be read (tb_form_schedule.cpp).
  std::optional<schedule::DailyTime> StoredDailyTime();
  void RaiseRunAlert(const WallClockTime& start, history::RunOutcome outcome, const std::wstring& reason);
  void ShowRunAlertInTray(const WallClockTime& start, history::RunOutcome outcome, const std::wstring& reason,
                          bool notify);
  std::optional<PendingAlert> ReadPendingAlert();
  void RestoreRunAlert();
  void DeliverRunAlert();
  void RecoverInterruptedRestore();
  std::wstring OutcomeText(history::RunOutcome outcome);
  std::wstring KindText(history::RunKind kind);
  // The one backup operation with the window's answers (tb_form_backup.cpp); true when a set
  // was catalogued.
  bool RunBackupOperation(history::RunKind kind);
  // Where the window's operations keep their runs, and the clock they count in.
  RunRecorder Recorder();
  static RunClock RunClockOf(backup::Clock& clock);

  // LanguageSwitchHost
  std::wstring TempFolderValue() override;
  void SetListHeaders(const std::wstring& first, const std::wstring& second) override;
  void StoreLanguageCode(int code) override;
  void ReapplySettings() override;

  CommandLine commandLine_;
  win::WindowsFileStore files_;
  SharedState state_;
  lang::Tlang_system lang_system_;
  ui::Window main_;
  Text_form ext_form_;
  schedule::Tkeep_form keep_form_;
  TfrmProgress frmProgress_;
  ui::WindowRegistry windows_;
  std::unique_ptr<schedule::TrayIcon> tray_;
  // The one operation slot of the window's copy: every backup, restore and check takes it.
  backup::OperationSlot operations_;
  struct ScheduleParts;
  std::unique_ptr<ScheduleParts> schedule_;
  std::unique_ptr<backup::BackupController> backup_;
  std::unique_ptr<catalogue::CatalogueController> catalogue_;
  struct RunJournal;
  std::unique_ptr<RunJournal> journal_;
  // Shared with the other copies of the program: the command line's and another window's.
  std::unique_ptr<backup::NamedOperationLock> operationLock_;
  std::optional<history::RunEntry> lastBackup_, lastGood_;
  bool recoveryChecked_ = false;
  bool ending_ = false;  // the program is to end, not only hide its window
  bool foreignTaskTold_ = false;
  std::wstring foreignTaskCommand_;
};

}  // namespace brv
