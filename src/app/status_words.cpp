/*
 * Builds the status and history texts from moments, run entries and a caller's text lookup. Small
 * helpers word the moment, the age, the kind and the outcome, and the line functions join them.
 * The current time is passed in as `now`, so one line's moment and age are measured against the
 * same instant. Nothing is kept between calls.
 */
#include "app/status_words.hpp"

#include <cstdio>

#include "common/fill_in.hpp"

namespace brv {

namespace {

std::wstring ClockWords(const WallClockTime& t) {
  wchar_t text[16];
  std::swprintf(text, 16, L"%02d:%02d", t.hour, t.minute);
  return text;
}

std::wstring DateWords(const WallClockTime& t) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
  return text;
}

}  // namespace

std::wstring MomentWords(const WallClockTime& moment, const WallClockTime& now, const StatusTexts& texts) {
  // The difference is negative for a moment before `now`, so -1 is yesterday and 1 tomorrow.
  switch (schedule::DaysBetween(now, moment)) {
    case 0: return FillIn(texts(L"STATUS_TODAY", L"heute %1"), {ClockWords(moment)});
    case -1: return FillIn(texts(L"STATUS_YESTERDAY", L"gestern %1"), {ClockWords(moment)});
    case 1: return FillIn(texts(L"STATUS_TOMORROW", L"morgen %1"), {ClockWords(moment)});
    default: return DateWords(moment);
  }
}

std::wstring AgeWords(const WallClockTime& moment, const WallClockTime& now, const StatusTexts& texts) {
  // A moment later than `now`, as after the clock was set back, gives a negative number and reads
  // as "gerade eben".
  const int64_t seconds = schedule::WallSeconds(now) - schedule::WallSeconds(moment);
  if (seconds < 60) return texts(L"STATUS_AGE_NOW", L"gerade eben");
  // Each unit is cut, not rounded: 3599 seconds are 59 minutes and 3600 are 1 hour.
  if (seconds < 3600)
    return FillIn(texts(L"STATUS_AGE_MINUTES", L"vor %1 Min."), {std::to_wstring(seconds / 60)});
  if (seconds < 86400) return FillIn(texts(L"STATUS_AGE_HOURS", L"vor %1 Std."), {std::to_wstring(seconds / 3600)});
  // Counts full spans of 86400 seconds: 172799 seconds are still 1 day, 172800 are 2. One day has
  // its own text because the plural form would not fit it.
  const int64_t days = seconds / 86400;
  if (days == 1) return texts(L"STATUS_AGE_DAY", L"vor 1 Tag");
  return FillIn(texts(L"STATUS_AGE_DAYS", L"vor %1 Tagen"), {std::to_wstring(days)});
}

WallClockTime NextDailyMoment(const WallClockTime& now, const schedule::DailyTime& time) {
  const WallClockTime today = schedule::MomentOnDayOf(now, time);
  // The comparison is strict: at exactly the daily time the answer is already tomorrow's moment.
  return today > now ? today : schedule::AddDays(today, 1);
}

// A kind without a case yields an empty text, so a new kind needs its case here, and in
// IsBackupRun if it is a backup.
std::wstring KindWords(history::RunKind kind, const StatusTexts& texts) {
  switch (kind) {
    case history::RunKind::Manual: return texts(L"HIST_MANUAL", L"Backup");
    case history::RunKind::Daily: return texts(L"HIST_DAILY", L"t\u00e4gliches Backup");
    case history::RunKind::CatchUp: return texts(L"HIST_CATCH_UP", L"nachgeholtes Backup");
    case history::RunKind::Restore: return texts(L"HIST_RESTORE", L"Wiederherstellung");
    case history::RunKind::Check: return texts(L"HIST_CHECK", L"Pr\u00fcfung");
    case history::RunKind::Retention: return texts(L"HIST_RETENTION", L"Aufbewahrungsregel");
  }
  return {};
}

// Like KindWords, gives an empty text for an outcome without a case.
std::wstring OutcomeWords(history::RunOutcome outcome, const StatusTexts& texts) {
  switch (outcome) {
    case history::RunOutcome::Completed: return texts(L"HIST_COMPLETED", L"abgeschlossen");
    case history::RunOutcome::Failed: return texts(L"HIST_FAILED", L"fehlgeschlagen");
    case history::RunOutcome::Cancelled: return texts(L"HIST_CANCELLED", L"abgebrochen");
    case history::RunOutcome::Skipped: return texts(L"HIST_SKIPPED", L"ausgelassen");
    case history::RunOutcome::Removed: return texts(L"HIST_REMOVED", L"entfernt");
    case history::RunOutcome::Incomplete: return texts(L"HIST_INCOMPLETE", L"unvollst\u00e4ndig");
  }
  return {};
}

bool IsBackupRun(history::RunKind kind) {
  return kind == history::RunKind::Manual || kind == history::RunKind::Daily || kind == history::RunKind::CatchUp;
}

std::wstring LastBackupLine(const std::optional<history::RunEntry>& lastGood, const WallClockTime& now,
                            const StatusTexts& texts) {
  if (!lastGood) return texts(L"STATUS_NO_BACKUP", L"Letztes Backup: noch keines");
  return FillIn(texts(L"STATUS_LAST_BACKUP", L"Letztes Backup: %1"), {MomentWords(lastGood->start, now, texts)});
}

std::wstring NextRunLine(const WallClockTime& next, const WallClockTime& now, const StatusTexts& texts) {
  return FillIn(texts(L"STATUS_NEXT_RUN", L"N\u00e4chstes t\u00e4gliches Backup: %1"), {MomentWords(next, now, texts)});
}

// `lastBackup` is the latest backup whatever its outcome, `lastGood` the latest completed one. A
// failure five minutes ago may read "Letztes Backup: heute 10:15 (vor 5 Min.) – fehlgeschlagen;
// zuletzt gelungen: gestern 10:00".
std::wstring FooterLine(const std::optional<history::RunEntry>& lastBackup,
                        const std::optional<history::RunEntry>& lastGood, const WallClockTime& now,
                        const StatusTexts& texts) {
  if (!lastBackup) return {};
  std::wstring line = FillIn(texts(L"STATUS_FOOTER", L"Letztes Backup: %1 (%2) \u2013 %3"),
                             {MomentWords(lastBackup->start, now, texts), AgeWords(lastBackup->start, now, texts),
                              OutcomeWords(lastBackup->outcome, texts)});
  // `lastGood` is not looked at after a completed backup, so it may be empty then. Every other
  // outcome, Incomplete included, gets the addition.
  if (lastBackup->outcome == history::RunOutcome::Completed) return line;
  if (!lastGood) return line + texts(L"STATUS_FOOTER_NO_GOOD", L"; noch keines gelungen");
  return line + FillIn(texts(L"STATUS_FOOTER_GOOD", L"; zuletzt gelungen: %1"), {MomentWords(lastGood->start, now, texts)});
}

std::wstring HistoryLine(const history::RunEntry& entry, const StatusTexts& texts) {
  std::wstring line = DateWords(entry.start) + L"  " + KindWords(entry.kind, texts) + L" \u2013 " +
                      OutcomeWords(entry.outcome, texts);
  // Zero bytes leave the size out, as for a run that wrote nothing.
  if (entry.bytesWritten > 0) line += L", " + SizeWords(entry.bytesWritten, texts);
  if (entry.kind != history::RunKind::Retention) line += L", " + DurationWords(entry.durationSeconds);
  if (!entry.setFolder.empty()) line += L"  " + entry.setFolder;
  // The reason goes on an indented line of its own, so one entry can take more than one line of
  // output.
  if (!entry.reason.empty()) line += L"\r\n    " + entry.reason;
  return line;
}

}  // namespace brv
