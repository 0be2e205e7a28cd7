// The run history of the main window: every backup and restore leaves a line in
// brv_history.txt, the footer names the last run, and an unattended run that did not succeed
// leaves a warning in the tray and one message box for the next time the window opens.
#include <windows.h>

#include <algorithm>

#include "app/app_messages.hpp"
#include "app/run_records.hpp"
#include "app/status_words.hpp"
#include "app/win/run_journal.hpp"
#include "app/win/tb_form.hpp"
#include "backup/backup_messages.hpp"
#include "backup/operation_guard.hpp"
#include "backup/win/backup_controller.hpp"
#include "common/codepage.hpp"
#include "common/fill_in.hpp"
#include "common/path_rules.hpp"
#include "common/settings_keys.hpp"
#include "history/run_history.hpp"
#include "history/win/windows_history_file.hpp"
#include "schedule/daily_time.hpp"
#include "schedule/win/tray_icon.hpp"
#include "ui/message_boxes.hpp"

namespace brv {

namespace {

// The tooltip of the tray icon holds at most 127 characters.
constexpr size_t kTipLength = 127;

std::wstring Widen(std::string_view text) { return std::wstring(text.begin(), text.end()); }

// "2026-12-15 18:05": the same in both languages and not open to misreading.
std::wstring ShownTime(const WallClockTime& t) {
  wchar_t text[32];
  swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
  return text;
}

std::optional<history::RunOutcome> OutcomeFromName(const std::wstring& name) {
  for (auto outcome : {history::RunOutcome::Completed, history::RunOutcome::Failed, history::RunOutcome::Cancelled,
                       history::RunOutcome::Skipped, history::RunOutcome::Incomplete})
    if (Widen(history::OutcomeName(outcome)) == name) return outcome;
  return std::nullopt;
}

}  // namespace

Ttb_form::RunStart Ttb_form::BeginRun() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const WallClockTime time{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
  return {time, ::GetTickCount64()};
}

void Ttb_form::OpenRunJournal() { journal_ = std::make_unique<RunJournal>(state_.AppDir); }

StatusTexts Ttb_form::Texts() {
  return [this](const wchar_t* id, const wchar_t* builtIn) { return lang_system_.Text(lang::Message{id, builtIn}); };
}

std::wstring Ttb_form::OutcomeText(history::RunOutcome outcome) { return OutcomeWords(outcome, Texts()); }

std::wstring Ttb_form::KindText(history::RunKind kind) { return KindWords(kind, Texts()); }

std::wstring Ttb_form::NoStandardFolderReason() {
  if (!state_.SettingsIni || !state_.SettingsIni->ValueExists(kSettingsSection, kAutoDirKey))
    return lang_system_.Text(Msg(L"HIST_NO_STD_DIR_SET"));
  const std::wstring folder = WithoutTrailingBackslash(state_.AutoDir);
  return FillIn(lang_system_.Text(backup::Msg(L"HIST_NO_STD_DIR")), {folder});
}

void Ttb_form::RecordSkippedDailyRun(bool catchUp, const std::wstring& reason, bool alert) {
  history::RunEntry entry;
  entry.start = BeginRun().time;
  entry.kind = catchUp ? history::RunKind::CatchUp : history::RunKind::Daily;
  entry.outcome = history::RunOutcome::Skipped;
  entry.reason = reason;
  RecordRun(entry, alert);
}

void Ttb_form::RecordRun(const history::RunEntry& entry, bool alert) {
  // A history that cannot be written costs the line, never the run.
  if (journal_) journal_->history.Append(entry);
  ShowLastRun();
  const bool unattended = entry.kind == history::RunKind::Daily || entry.kind == history::RunKind::CatchUp;
  if (!unattended) return;
  if (entry.outcome == history::RunOutcome::Completed) {
    ClearRunAlert();
  } else if (alert && (entry.outcome == history::RunOutcome::Failed || entry.outcome == history::RunOutcome::Skipped ||
                       entry.outcome == history::RunOutcome::Incomplete)) {
    RaiseRunAlert(entry.start, entry.outcome, history::FlattenField(entry.reason));
  }
}

void Ttb_form::ClearRunAlert() {
  if (state_.SettingsIni) {
    try {
      for (const wchar_t* key : {kAlertStartKey, kAlertOutcomeKey, kAlertReasonKey})
        state_.SettingsIni->DeleteKey(kSettingsSection, key);
    } catch (...) {
      // Then the box still comes at the next opening, which is better than a lost alert.
    }
  }
  if (tray_) tray_->ClearWarning();
}

std::wstring Ttb_form::LastCompletedText() {
  if (!lastGood_) return lang_system_.Text(Msg(L"HIST_LAST_NONE"));
  const int days = std::max(0, schedule::DaysBetween(lastGood_->start, BeginRun().time));
  const std::wstring when = ShownTime(lastGood_->start);
  if (days == 0)
    return FillIn(lang_system_.Text(Msg(L"HIST_LAST_TODAY")), {when});
  if (days == 1)
    return FillIn(lang_system_.Text(Msg(L"HIST_LAST_ONE")),
                  {when});
  return FillIn(lang_system_.Text(Msg(L"HIST_LAST_DAYS")),
                {std::to_wstring(days), when});
}

void Ttb_form::ShowLastRun() {
  if (!journal_) return;
  // The history is read here, at each opening and after each run, not at every tick; a
  // command line's run shows from the window's next opening on.
  lastBackup_ = journal_->history.LastMatching(
      [](const history::RunEntry& entry) { return IsBackupRun(entry.kind); });
  lastGood_ = journal_->history.LastMatching([](const history::RunEntry& entry) {
    return IsBackupRun(entry.kind) && entry.outcome == history::RunOutcome::Completed;
  });
  RefreshStatus();
}

void Ttb_form::RefreshStatus() {
  if (!::IsWindow(main_.hwnd())) return;
  const WallClockTime now = BeginRun().time;
  const std::wstring footer = FooterLine(lastBackup_, lastGood_, now, Texts());
  if (footer != main_.Caption(L"last_run_label")) main_.SetCaption(L"last_run_label", footer);
  if (!tray_) return;
  std::wstring status = LastBackupLine(lastGood_, now, Texts());
  if (const std::optional<schedule::DailyTime> daily = StoredDailyTime(); daily && IsAppInRun())
    status += L"\n" + NextRunLine(NextDailyMoment(now, *daily), now, Texts());
  tray_->SetStatus(status);
}

void Ttb_form::RaiseRunAlert(const WallClockTime& start, history::RunOutcome outcome, const std::wstring& reason) {
  if (state_.SettingsIni) {
    try {
      state_.SettingsIni->WriteString(kSettingsSection, kAlertStartKey, Widen(history::FormatIsoTime(start)));
      state_.SettingsIni->WriteString(kSettingsSection, kAlertOutcomeKey, Widen(history::OutcomeName(outcome)));
      state_.SettingsIni->WriteString(kSettingsSection, kAlertReasonKey, reason);
    } catch (...) {
      // The tray and the box below still tell it in this session.
    }
  }
  ShowRunAlertInTray(start, outcome, reason, true);
}

void Ttb_form::ShowRunAlertInTray(const WallClockTime& start, history::RunOutcome outcome,
                                  const std::wstring& reason, bool notify) {
  if (!tray_) return;
  const std::wstring title = FillIn(lang_system_.Text(Msg(L"HIST_ALERT_TITLE")),
                                    {OutcomeText(outcome)});
  // The tooltip names what happened beside the last good backup; the reason, often longer than
  // a tooltip holds, stands in the notification and in the box at the next opening.
  std::wstring text;
  if (notify) {
    const std::wstring when = ShownTime(start) + L"\r\n";
    const std::wstring nextStep =
        L"\r\n" + lang_system_.Text(Msg(L"STATUS_NEXT_STEP"));
    // A notification holds 255 characters: the reason gives way, so that the next step stays.
    constexpr size_t kNotificationLength = 255;
    std::wstring why = reason;
    const size_t room = kNotificationLength > when.size() + nextStep.size() + 3
                            ? kNotificationLength - when.size() - nextStep.size()
                            : 3;
    if (why.size() > room) why = why.substr(0, room - 3) + L"...";
    text = when + why + nextStep;
  }
  tray_->ShowWarning(title, title, text);
}

std::optional<Ttb_form::PendingAlert> Ttb_form::ReadPendingAlert() {
  if (!state_.SettingsIni || !state_.SettingsIni->ValueExists(kSettingsSection, kAlertStartKey)) return std::nullopt;
  const std::wstring start = state_.SettingsIni->ReadString(kSettingsSection, kAlertStartKey, L"");
  const auto time = history::ParseIsoTime(WideToUtf8(start));
  const auto outcome = OutcomeFromName(state_.SettingsIni->ReadString(kSettingsSection, kAlertOutcomeKey, L""));
  if (!time || !outcome) return std::nullopt;
  return PendingAlert{*time, *outcome, state_.SettingsIni->ReadString(kSettingsSection, kAlertReasonKey, L"")};
}

void Ttb_form::RestoreRunAlert() {
  // From an earlier session: the tray shows it again, without a second notification.
  if (const auto alert = ReadPendingAlert(); alert && tray_ && !tray_->Warning())
    ShowRunAlertInTray(alert->start, alert->outcome, alert->reason, false);
}

void Ttb_form::DeliverRunAlert() {
  // The daily run answers every box of the program; the alert waits for the next opening.
  if (operations_.Busy() || !::IsWindowVisible(main_.hwnd())) return;
  const std::optional<PendingAlert> alert = ReadPendingAlert();
  if (tray_) tray_->ClearWarning();
  if (!alert) return;
  try {
    for (const wchar_t* key : {kAlertStartKey, kAlertOutcomeKey, kAlertReasonKey})
      state_.SettingsIni->DeleteKey(kSettingsSection, key);
  } catch (...) {
    // Then the box comes once more at the next start, which is better than never.
  }
  // A run that ended well can still leave something to see, such as a retention rule that was off.
  const std::wstring text =
      alert->outcome == history::RunOutcome::Completed
          ? FillIn(lang_system_.Text(Msg(L"HIST_ALERT_NOTE")),
                   {ShownTime(alert->start), alert->reason})
          : FillIn(lang_system_.Text(Msg(L"HIST_ALERT_BOX")),
                   {ShownTime(alert->start), OutcomeText(alert->outcome), alert->reason});
  ShowNotice(main_.hwnd(), text + L"\r\n\r\n" + LastCompletedText());
}

}  // namespace brv
