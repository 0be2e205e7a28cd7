// The settings window's commands and the daily automatic backup, put together for the real
// windows: the settings file, the autostart and log-on task, the timers and the tray icon.
#include <windows.h>
#include <commctrl.h>

#include "app/win/catalogue_controller.hpp"
#include "app/win/run_journal.hpp"
#include "app/app_messages.hpp"
#include "app/win/tb_form.hpp"
#include "app/win/version_info.hpp"
#include "backup/operation_guard.hpp"
#include "backup/win/backup_controller.hpp"
#include "backup/win/named_operation_lock.hpp"
#include "catalogue/retention_run.hpp"
#include "common/fill_in.hpp"
#include "common/settings_keys.hpp"
#include "ini/settings_file.hpp"
#include "mailclient/win/close_mail_client.hpp"
#include "schedule/daily_check.hpp"
#include "schedule/settings_commands.hpp"
#include "schedule/win/automatic_backup.hpp"
#include "schedule/win/confirm_message_box.hpp"
#include "schedule/win/tray_icon.hpp"
#include "ui/choice_box.hpp"
#include "ui/message_boxes.hpp"
#include "win/system.hpp"

namespace brv {

namespace {

// "2026-12-15 18:05", as the history's texts show moments.
std::wstring ShownMoment(const WallClockTime& t) {
  wchar_t text[32];
  swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
  return text;
}

const wchar_t* BoxName(schedule::OptionBox box) {
  switch (box) {
    case schedule::OptionBox::StandardFolder: return L"std_dir_checked";
    case schedule::OptionBox::NoStatusMessage: return L"no_msg_check";
    case schedule::OptionBox::CloseAfterBackup: return L"close_tb_bck_check";
  }
  // Reached only by a value outside the enumeration; the switch has no default, so a compiler can
  // warn about a new box without a name.
  return L"std_dir_checked";
}

}  // namespace

// The daily automatic backup's host; the settings window's commands get one small part each.
struct Ttb_form::ScheduleParts final : schedule::DailyBackupHost {
  // The settings window's keys of section INFOS: the settings file is gone only after the main
  // window has closed.
  struct Keys final : schedule::ScheduleSettingsStore {
    explicit Keys(Ttb_form& form) : f(form) {}
    bool ValueExists(const std::wstring& key) override { return f.state_.SettingsIni && f.state_.SettingsIni->ValueExists(kSettingsSection, key); }
    std::wstring ReadString(const std::wstring& key, const std::wstring& fallback) override {
      return f.state_.SettingsIni ? f.state_.SettingsIni->ReadString(kSettingsSection, key, fallback) : fallback;
    }
    void WriteString(const std::wstring& key, const std::wstring& value) override {
      if (f.state_.SettingsIni) f.state_.SettingsIni->WriteString(kSettingsSection, key, value);
    }
    void WriteBool(const std::wstring& key, bool value) override {
      if (f.state_.SettingsIni) f.state_.SettingsIni->WriteBool(kSettingsSection, key, value);
    }
    Ttb_form& f;
  };

  struct Controls final : schedule::SettingsWindowControls {
    explicit Controls(Ttb_form& form) : f(form) {}
    ui::Window& ext() { return f.ext_form_.window(); }
    void SetAutoButtonCaption(const std::wstring& caption) override { ext().SetCaption(L"auto_button", caption); }
    bool BoxChecked(schedule::OptionBox box) const override { return f.ext_form_.window().Checked(BoxName(box)); }
    void SetBoxChecked(schedule::OptionBox box, bool checked) override { ext().SetChecked(BoxName(box), checked); }
    void ShowStandardFolder(const std::wstring& folder) override {
      ext().SetCaption(L"autoDir_label", folder);
      ext().SetHint(L"autoDir_label", folder);
    }
    void FitFolderLabels() override { f.Size_label(); }
    schedule::DailyTime PickerTime() const override {
      SYSTEMTIME time{};
      DateTime_GetSystemtime(f.ext_form_.window().Handle(L"auto_bck_time"), &time);
      return {time.wHour, time.wMinute, time.wSecond};
    }
    Ttb_form& f;
  };

  // The retention rule's keys, with the same care for the settings file.
  struct KeepStore final : schedule::KeepRuleStore {
    explicit KeepStore(Ttb_form& form) : f(form) {}
    catalogue::RetentionSettings ReadKeepRule() override {
      return f.state_.SettingsIni ? catalogue::ReadRetentionPolicy(*f.state_.SettingsIni) : catalogue::RetentionSettings{};
    }
    void WriteKeepRule(const catalogue::RetentionPolicy& rule) override {
      if (f.state_.SettingsIni) catalogue::WriteRetentionPolicy(*f.state_.SettingsIni, rule);
    }
    Ttb_form& f;
  };

  struct KeepView final : schedule::KeepRuleView {
    KeepView(Ttb_form& form, lang::Messages& texts) : f(form), messages(texts) {}
    ui::Window& ext() { return f.ext_form_.window(); }
    void ShowKeepRule(const std::wstring& text) override {
      ext().SetCaption(L"keep_label", text);
      ext().SetHint(L"keep_label", text);
    }
    std::optional<catalogue::RetentionPolicy> ChooseKeepRule(const catalogue::RetentionPolicy& shown) override {
      return f.keep_form_.Choose(shown, ext().hwnd(), {f.main_.hwnd(), ext().hwnd()}, messages);
    }
    Ttb_form& f;
    lang::Messages& messages;
  };

  struct System final : schedule::ScheduleSystem {
    explicit System(Ttb_form& form) : f(form) {}
    bool FolderExists(const std::wstring& path) override { return win::FolderExists(path); }
    bool OperationRunning() override {
      // A box or dialog of the program waits for the user: the daily run would answer it.
      return f.operations_.Busy() || f.operations_.BusyElsewhere() || schedule::OwnDialogOpen() ||
             f.keep_form_.Open();
    }
    // The local wall-clock time, for the settings commands and the daily run.
    WallClockTime Now() override {
      SYSTEMTIME now{};
      ::GetLocalTime(&now);
      return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    }
    Ttb_form& f;
  };

  explicit ScheduleParts(Ttb_form& form)
      : f(form),
        keys(form),
        controls(form),
        keepStore(form),
        boxes(form.lang_system_, form.main_),
        keepView(form, boxes),
        system(form),
        automatic(schedule::AutomaticBackupParts{
            RunningProgramPath(),
            [&form](bool on) {
              form.main_.EnableTimer(kAutoBackupTimer, on);
              form.ShowTrayIcon(on);
            },
            [&form](const std::wstring& reason) { ShowNotice(form.main_.hwnd(), reason); }, boxes,
            [&form](const std::wstring& question) { return AskYesNoDefaultNo(form.main_.hwnd(), question); }}),
        commands(schedule::SettingsServices{
            schedule::BackupOptions{form.state_.AutoDir, form.state_.bUseStdDir, form.state_.bNoStatusMsg,
                                    form.state_.bCloseAfterBackup},
            keys, controls, automatic, form.Dir_Dialog, boxes, system}),
        keep(keepStore, keepView, boxes, system),
        daily(*this) {}

  std::wstring ReadString(const std::wstring& key, const std::wstring& fallback) { return keys.ReadString(key, fallback); }
  void WriteString(const std::wstring& key, const std::wstring& value) { keys.WriteString(key, value); }
  bool OperationRunning() override { return system.OperationRunning(); }

  // DailyBackupHost
  WallClockTime Now() override { return system.Now(); }
  int64_t SteadySeconds() override { return static_cast<int64_t>(::GetTickCount64() / 1000); }
  // The stored time, never the picker's: a picker being stepped through its values is no
  // setting yet.
  std::optional<schedule::DailyTime> SetTime() override {
    return schedule::ParseDailyTime(ReadString(kAutoTimeKey, L""), win::LocaleTimeSeparator());
  }
  bool StandardFolderExists() override { return win::FolderExists(f.state_.AutoDir); }
  std::optional<WallClockTime> LastAutoRun() override {
    return schedule::ParseLastAutoRun(ReadString(kLastAutoRunKey, L""));
  }
  std::optional<WallClockTime> ScheduleFrom() override {
    return schedule::ParseLastAutoRun(ReadString(kScheduleFromKey, L""));
  }
  void RecordAutoRun(const WallClockTime& started) override { WriteRecord(kLastAutoRunKey, started); }
  void RecordScheduleFrom(const WallClockTime& from) override { WriteRecord(kScheduleFromKey, from); }
  void WriteRecord(const wchar_t* key, const WallClockTime& time) {
    try {
      WriteString(key, schedule::FormatLastAutoRun(time));
    } catch (...) {
      // A settings file that refuses the write costs the record, not the run; this process
      // still knows the day had its run.
    }
  }
  bool UserAtProgram() override {
    HWND main = f.main_.hwnd();
    // The unattended start's own show is no opening by the user.
    return ::IsWindowVisible(main) && !::IsIconic(main) && !f.main_.TimerEnabled(kStartTimer);
  }
  bool StartedAtLogon() override { return f.commandLine_.unattended; }
  schedule::CatchUpAnswer AskCatchUp(const WallClockTime& missed, int timeoutSeconds) override {
    const std::wstring text = FillIn(f.lang_system_.Text(Msg(L"CATCHUP_ASK")), {ShownMoment(missed)});
    const int answer = AskChoice(f.main_.hwnd(), text,
                                 {{IDYES, f.lang_system_.Text(Msg(L"CATCHUP_NOW"))},
                                  {IDCANCEL, f.lang_system_.Text(Msg(L"CATCHUP_LATER"))},
                                  {IDNO, f.lang_system_.Text(Msg(L"CATCHUP_SKIP"))}},
                                 static_cast<UINT>(timeoutSeconds) * 1000);
    switch (answer) {
      case IDYES: return schedule::CatchUpAnswer::RunNow;
      case IDCANCEL: return schedule::CatchUpAnswer::Later;
      case IDNO: return schedule::CatchUpAnswer::SkipToday;
      default: return schedule::CatchUpAnswer::NoAnswer;
    }
  }
  void AnnounceCatchUp(const WallClockTime& missed, int inSeconds) override {
    if (!f.tray_) return;
    const std::wstring text =
        inSeconds > 0
            ? FillIn(f.lang_system_.Text(Msg(L"CATCHUP_SOON")), {ShownMoment(missed), std::to_wstring(inSeconds)})
            : FillIn(f.lang_system_.Text(Msg(L"CATCHUP_BEGINS")), {ShownMoment(missed)});
    f.tray_->ShowNotification(f.lang_system_.Text(Msg(L"CATCHUP_TITLE")), text);
  }
  bool MailClientRunning() override { return mailclient::MailClientRunning(); }
  bool SomeoneToTell() override {
    // The icon is up only where a user's desktop has a notification area.
    return (f.tray_ && f.tray_->Shown()) || ::IsWindowVisible(f.main_.hwnd());
  }
  schedule::CatchUpAnswer AnnounceClose(int inSeconds) override {
    const std::wstring text = f.lang_system_.Text(Msg(L"DAILY_CLOSE_SOON"));
    const int answer = AskChoiceCountingDown(f.main_.hwnd(), text,
                                             {{IDYES, f.lang_system_.Text(Msg(L"DAILY_CLOSE_NOW"))},
                                              {IDCANCEL, f.lang_system_.Text(Msg(L"DAILY_CLOSE_LATER"))},
                                              {IDNO, f.lang_system_.Text(Msg(L"DAILY_CLOSE_SKIP"))}},
                                             static_cast<UINT>(inSeconds));
    switch (answer) {
      case IDYES: return schedule::CatchUpAnswer::RunNow;
      case IDCANCEL: return schedule::CatchUpAnswer::Later;
      case IDNO: return schedule::CatchUpAnswer::SkipToday;
      default: return schedule::CatchUpAnswer::NoAnswer;
    }
  }
  bool RunUnattendedBackup(bool catchUp) override {
    win::BelowNormalPriority background;
    f.main_.EnableTimer(kAutoBackupTimer, false);
    f.main_.EnableTimer(kMessageTimer, true);
    f.state_.bAutoBackup = true;
    bool catalogued = false;
    try {
      // The whole operation, its retention rule too, while the message timer answers the boxes.
      catalogued = f.RunBackupOperation(catchUp ? history::RunKind::CatchUp : history::RunKind::Daily);
    } catch (...) {
      EndUnattendedRun();
      throw;
    }
    EndUnattendedRun();
    return catalogued;
  }
  void ReportSkipped(const WallClockTime&, bool catchUp, schedule::SkipReason reason) override {
    switch (reason) {
      case schedule::SkipReason::NoStandardFolder:
        f.RecordSkippedDailyRun(catchUp, f.NoStandardFolderReason(), true);
        break;
      case schedule::SkipReason::WaitedTooLong:
        f.RecordSkippedDailyRun(catchUp, f.lang_system_.Text(Msg(L"HIST_WAITED")), true);
        break;
      case schedule::SkipReason::NoAnswer:
        f.RecordSkippedDailyRun(catchUp, f.lang_system_.Text(Msg(L"HIST_NO_ANSWER")), true);
        break;
      case schedule::SkipReason::SkippedByUser:
        // The user's own choice: a line in the history, no alert.
        f.RecordSkippedDailyRun(catchUp, f.lang_system_.Text(Msg(L"HIST_USER_SKIPPED")), false);
        break;
    }
  }
  void EndUnattendedRun() {
    f.state_.bAutoBackup = false;
    f.main_.EnableTimer(kMessageTimer, false);
    // Turned off during the run: the timer stays off.
    f.main_.EnableTimer(kAutoBackupTimer, automatic.IsOn());
  }

  Ttb_form& f;
  Keys keys;
  Controls controls;
  KeepStore keepStore;
  MessageBoxes boxes;
  KeepView keepView;
  System system;
  schedule::WindowsAutomaticBackup automatic;
  schedule::SettingsCommands commands;
  schedule::KeepRuleCommands keep;
  schedule::DailyBackup daily;
};

// Here, where every part the main controller owns is complete.
Ttb_form::Ttb_form(CommandLine commandLine)
    : commandLine_(commandLine), main_(MainWindowSpec(*this)) {}

Ttb_form::~Ttb_form() = default;

void Ttb_form::CreateScheduleParts() {
  schedule_ = std::make_unique<ScheduleParts>(*this);
  ext_form_.Attach(schedule_->commands, schedule_->keep);
}

void Ttb_form::ShowKeepRule() {
  if (schedule_) schedule_->keep.ShowRule();
}

void Ttb_form::auto_bck_timerTimer() {
  schedule_->daily.Tick();
  // "today" becomes "yesterday" and the ages grow while the program waits in the tray.
  RefreshStatus();
}

std::optional<schedule::DailyTime> Ttb_form::StoredDailyTime() { return schedule_ ? schedule_->SetTime() : std::nullopt; }

// Enabled for the length of an unattended run: a box that opens is confirmed at one of the next
// ticks, about half a second later.
void Ttb_form::message_timerTimer() { schedule::ConfirmOpenMessageBox(); }

// False until CreateScheduleParts has run, so early callers see the automatic backup as off.
bool Ttb_form::IsAppInRun() const { return schedule_ && schedule_->automatic.IsOn(); }

void Ttb_form::SyncLogonTask() {
  if (!schedule_) return;
  const std::optional<std::wstring> foreign = schedule_->automatic.SyncLogonTask();
  // Said once per start, after the window has opened in the user's language.
  if (foreign && !foreignTaskTold_) {
    foreignTaskTold_ = true;
    foreignTaskCommand_ = *foreign;
    ::PostMessageW(main_.hwnd(), ForeignTaskMessage(), 0, 0);
  }
}

void Ttb_form::TellForeignTask() {
  if (schedule_) ShowNotice(main_.hwnd(), schedule_->automatic.ForeignTaskText(foreignTaskCommand_));
}

}  // namespace brv
