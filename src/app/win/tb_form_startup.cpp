// Start-up, show, settings and close of the main window, in the order the program relies on.
#include <windows.h>
#include <commctrl.h>

#include "app/settings_migration.hpp"
#include "app/app_messages.hpp"
#include "app/win/catalogue_controller.hpp"
#include "app/win/language_files.hpp"
#include "app/win/main_window.hpp"
#include "app/win/tb_form.hpp"
#include "app/win/version_info.hpp"
#include "backup/operation_guard.hpp"
#include "backup/operation_record.hpp"
#include "backup/win/backup_controller.hpp"
#include "backup/win/named_operation_lock.hpp"
#include "common/settings_keys.hpp"
#include "mailclient/path_helpers.hpp"
#include "schedule/schedule_messages.hpp"
#include "schedule/settings_commands.hpp"
#include "schedule/win/running_copy.hpp"
#include "schedule/win/tray_icon.hpp"
#include "ui/message_boxes.hpp"
#include "win/environment.hpp"
#include "win/system.hpp"

namespace brv {

void Ttb_form::Create() {
  main_.onClose = [this] { FormCloseQuery(); };
  main_.onDestroy = [this] {
    // The icon belongs to this window: an icon left behind would lead nowhere.
    if (tray_) tray_->Hide();
    operations_.SetBusyListener(nullptr);
    operations_.SetRefusalListener(nullptr);
    operations_.SetProcessLock(nullptr);
    ::PostQuitMessage(0);
  };
  main_.onShow = [this] { FormShow(); };
  main_.onPosChanging = [this](WINDOWPOS& position) { WMWindowPosChanging(position); };
  main_.onMessage = [this](UINT message, WPARAM wparam, LPARAM lparam) { return HandleMessage(message, wparam, lparam); };
  main_.Create(nullptr);
  tray_ = std::make_unique<schedule::TrayIcon>(main_.hwnd(), kTrayMessage, L"Brimvault");
  main_.AddTimer(kStartTimer, 1000, [this] { start_timerTimer(); });
  main_.AddTimer(kGoExtOut, 10, [this] { go_ext_outTimer(); });
  main_.AddTimer(kGoExtIn, 10, [this] { go_ext_inTimer(); });
  main_.AddTimer(kAutoBackupTimer, 500, [this] { auto_bck_timerTimer(); });
  main_.AddTimer(kMessageTimer, 500, [this] { message_timerTimer(); });
  FormCreate();
  frmProgress_.FormCreate();
  CreateBackupController();
  CreateScheduleParts();
  CreateCatalogueController();
  // Escape closes what is open, the settings panel first; in the progress window it asks to
  // cancel, as its link does.
  const auto closePanels = [this] {
    if (operations_.Busy()) return;
    if (::IsWindowVisible(ext_form_.window().hwnd())) {
      CloseSettingsPanel();
    } else if (BackupListOpen()) {
      HideBackupList();
    }
  };
  main_.SetKeyHandlers(nullptr, closePanels);
  ext_form_.window().SetKeyHandlers(nullptr, closePanels);
  frmProgress_.window().SetKeyHandlers(nullptr, [this] { frmProgress_.JvSpeedButton4Click(); });
  windows_.Add(main_);
  windows_.Add(ext_form_.window());
  windows_.Add(frmProgress_.window());
  windows_.Add(keep_form_.window());
  // While a backup or restore runs, the commands of both windows are off: the progress
  // window's cancel link is the way out.
  operations_.SetBusyListener([this](bool busy) {
    main_.SetLocked(busy);
    ext_form_.window().SetLocked(busy);
  });
}

void Ttb_form::Show(int showCommand) { ::ShowWindow(main_.hwnd(), showCommand); }

bool Ttb_form::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (HandleTrayMessage(message, wparam, lparam)) return true;
  if (message == kRecoveryMessage) {
    RecoverInterruptedRestore();
    return true;
  }
  if (message == kRunAlertMessage) {
    DeliverRunAlert();
    return true;
  }
  if (message == schedule::TrayIcon::TaskbarCreatedMessage()) {
    tray_->Restore();
    return true;
  }
  if (message == schedule::ShowRunningCopyMessage()) {
    TASKBAR_ICONClick();
    return true;
  }
  // Log-off and shutdown end the program without a question; the session does not wait for a
  // running operation, so that one keeps what it has until the system ends the process.
  if (message == WM_ENDSESSION && wparam) {
    tray_->Hide();
    if (!operations_.Busy()) EndProgram();
    return true;
  }
  return false;
}

void Ttb_form::FormCreate() {
  ext_form_.FormCreate(main_.hwnd());
  keep_form_.FormCreate(main_.hwnd());
  main_.SetCaption(L"titel_label", L"Brimvault v." + GetFileVersionText(RunningProgramPath()));
  // The window starts collapsed: header picture plus footer.
  RECT bounds = main_.Bounds();
  main_.SetBounds(bounds.left, bounds.top, main_.Scale(kMainWidth), main_.Scale(CollapsedHeight()));
  main_.MoveControl(L"copy_label", 390, CollapsedHeight() - 15, 127, 14);
  main_.MoveControl(L"last_run_label", 20, CollapsedHeight() - 15, 365, 14);
  state_.AppDir = RunningProgramFolder();
  std::wstring appData = win::GetEnvVar(L"Appdata");
  MigrateSettingsFile(files_, CheckPfadEnd(appData), state_.AppDir);
  OpenSettingsFile(state_, files_);
  OpenRunJournal();
  // An operation of the command line or of another copy refuses one here, and is named.
  operationLock_ = std::make_unique<backup::NamedOperationLock>(state_.AppDir);
  operations_.SetProcessLock(operationLock_.get());
  operations_.SetRefusalListener([this](const backup::RunningOperation& running) {
    MessageBoxes boxes(lang_system_, main_);
    boxes.Show(backup::OperationBusyText(running, boxes));
  });
  main_.SetBitmap(L"menu_img", L"m_open");
  state_.bSettingsOpen = false;
  main_.ApplyRoundedRegion();
  // Hint timing (appear at once, stay ten seconds) is part of every window's tooltip.
  if (commandLine_.unattended) main_.EnableTimer(kStartTimer, true);
  WriteBuiltinLanguageFiles(TempFolderValue());
  Size_label();
}

void Ttb_form::FormShow() {
  if (commandLine_.developer) {
    for (const wchar_t* name : {L"tb_form", L"ext_form", L"frmProgress"}) lang_system_.SaveLanguage(name);
  }
  SetLanguage(state_.SettingsIni->ReadInteger(kSettingsSection, kLanguageKey, 0));
  // Once per start, in the user's language, before the alert of a failed run.
  if (!recoveryChecked_) {
    recoveryChecked_ = true;
    ::PostMessageW(main_.hwnd(), kRecoveryMessage, 0, 0);
  }
  // The unattended start's own show is no opening by the user.
  if (!main_.TimerEnabled(kStartTimer)) ::PostMessageW(main_.hwnd(), kRunAlertMessage, 0, 0);
}

void Ttb_form::SetLanguage(int code) { lang::SetLanguage(code, lang_system_, windows_, *this); }

std::wstring Ttb_form::TempFolderValue() { return win::GetEnvVar(L"TEMP"); }

void Ttb_form::SetListHeaders(const std::wstring& first, const std::wstring& second) {
  main_.SetColumnHeader(L"bck_list", 0, first);
  main_.SetColumnHeader(L"bck_list", 1, second);
}

void Ttb_form::StoreLanguageCode(int code) { state_.SettingsIni->WriteInteger(kSettingsSection, kLanguageKey, code); }

void Ttb_form::ReapplySettings() {
  LoadSettings();
  // The language gives the toggle its caption for a closed list; a list left open (after a
  // check or a cancelled restore) keeps the caption that closes it.
  if (BackupListOpen()) main_.SetCaption(L"bck_restore", lang_system_.Text(Msg(L"MSG_25")));
  Size_label();
  ShowLastRun();
  RestoreRunAlert();
}

void Ttb_form::LoadSettings() {
  SettingsFile& ini = *state_.SettingsIni;
  ui::Window& ext = ext_form_.window();
  // 1. Autostart state.
  SyncLogonTask();  // the log-on task follows the shortcut
  const bool autostart = IsAppInRun();
  ext.SetCaption(L"auto_button",
                 autostart ? lang_system_.Text(schedule::Msg(L"MSG_19")) : lang_system_.Text(schedule::Msg(L"MSG_20")));
  main_.EnableTimer(kAutoBackupTimer, autostart);
  ShowTrayIcon(autostart);
  ShowKeepRule();
  // 2. Daily time.
  ApplyDailyTime();
  // 3. Standard backup folder.
  state_.AutoDir = ini.ReadString(kSettingsSection, kAutoDirKey, lang_system_.Text(Msg(L"MSG_21")));
  ext.SetCaption(L"autoDir_label", state_.AutoDir);
  ext.SetHint(L"autoDir_label", state_.AutoDir);
  // 4. Discovery of The Bat!.
  DiscoverMailClient();
  // 5. and 6. The user-defined folder and its tick.
  main_.SetChecked(L"variable_check", ini.ReadBool(kSettingsSection, kVariableCheckKey, false));
  if (ini.ValueExists(kSettingsSection, kVariableDirKey)) {
    std::wstring folder = ini.ReadString(kSettingsSection, kVariableDirKey, L"");
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      SetFolderLabel(L"variable_dir_label", folder);
      state_.VariableDir = folder;
    }
  }
  // 7. Ticks of the program and mail folders.
  main_.SetChecked(L"ProgramDir_check", ini.ReadBool(kSettingsSection, kProgramDirCheckKey, true));
  main_.SetChecked(L"WorkingDirectory_Check", ini.ReadBool(kSettingsSection, kWorkingDirectoryCheckKey, true));
  // 8. Mirrors of the settings window's options.
  state_.bUseStdDir = ini.ReadBool(kSettingsSection, kStdDirKey, false);
  state_.bNoStatusMsg = ini.ReadBool(kSettingsSection, kNoMsgKey, false);
  state_.bCloseAfterBackup = ini.ReadBool(kSettingsSection, kCloseAfterKey, false);
  // 9. Overlap of the user-defined folder with the program folder.
  CheckVariableDirOverlap();
}

void Ttb_form::ApplyDailyTime() {
  SettingsFile& ini = *state_.SettingsIni;
  HWND picker = ext_form_.window().Handle(L"auto_bck_time");
  if (!ini.ValueExists(kSettingsSection, kAutoTimeKey)) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    // Always with colons: the same file reads alike under every locale.
    ini.WriteTime(kSettingsSection, kAutoTimeKey, {now.wHour, now.wMinute, now.wSecond}, L':');
    return;  // the picker keeps its value until the next run reads the stored time
  }
  // A hand-edited value that is no time of day leaves the picker as it is.
  const std::optional<schedule::DailyTime> time =
      schedule::ParseDailyTime(ini.ReadString(kSettingsSection, kAutoTimeKey, L""), win::LocaleTimeSeparator());
  if (!time) return;
  SYSTEMTIME value{};
  DateTime_GetSystemtime(picker, &value);
  value.wHour = static_cast<WORD>(time->hour);
  value.wMinute = static_cast<WORD>(time->minute);
  value.wSecond = static_cast<WORD>(time->second);
  value.wMilliseconds = 0;
  DateTime_SetSystemtime(picker, GDT_VALID, &value);
}

void Ttb_form::Size_label() {
  auto fit = [](ui::Window& window, const wchar_t* label) {
    std::wstring caption = window.Caption(label);
    window.SetCaption(label, mailclient::ShortenPath(
                                 caption, [&](std::wstring_view text) { return window.MeasureText(label, text); }, 300));
  };
  for (const wchar_t* label : {L"ProgramDir_label", L"WorkingDirectory_Label", L"variable_dir_label"}) fit(main_, label);
  fit(ext_form_.window(), L"autoDir_label");
}

void Ttb_form::start_timerTimer() {
  main_.EnableTimer(kStartTimer, false);
  // Hidden only where the tray icon leads back to it.
  if (IsAppInRun() && tray_->Shown()) ::ShowWindow(main_.hwnd(), SW_HIDE);
}

void Ttb_form::FormClose() {
  state_.SettingsIni = nullptr;
  state_.settingsFile.reset();
  DeleteLanguageFiles(TempFolderValue());
}


int Ttb_form::CollapsedHeight() const { return kMainHeaderHeight + kMainFooterHeight; }

}  // namespace brv
