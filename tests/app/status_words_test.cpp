/*
 * Checks the sentences and numbers built from backup times, sizes and history entries. Each
 * function that needs words or separators gets a lookup from message id and built-in German text
 * to the text shown, so one call can be tried in both languages. The current time is passed in as
 * well, which keeps the results independent of the real clock. The later tests combine the pieces
 * checked first: moments, ages, sizes and durations become whole lines.
 */
#include "app/status_words.hpp"

#include <gtest/gtest.h>

#include <map>

namespace brv {
namespace {

// The built-in German texts, or the English ones the language file gives.
StatusTexts German() {
  return [](const wchar_t*, const wchar_t* builtIn) { return std::wstring(builtIn); };
}

StatusTexts English() {
  // Static, because the returned lambda outlives this call and uses the map without capturing it.
  static const std::map<std::wstring, std::wstring> texts{
      {L"NUM_THOUSANDS", L","}, {L"NUM_DECIMAL", L"."}, {L"STATUS_TODAY", L"today %1"},
      {L"STATUS_YESTERDAY", L"yesterday %1"}, {L"STATUS_AGE_HOURS", L"%1 h ago"},
      {L"STATUS_FOOTER", L"Last backup: %1 (%2) \u2013 %3"}, {L"HIST_FAILED", L"failed"},
      {L"STATUS_FOOTER_GOOD", L"; last good one: %1"}};
  return [](const wchar_t* id, const wchar_t* builtIn) {
    const auto found = texts.find(id);
    // An id without an entry above falls back to German, so a test that expects an English text
    // needs its id in the map.
    return found == texts.end() ? std::wstring(builtIn) : found->second;
  };
}

const WallClockTime kNow{2027, 1, 5, 10, 15, 0};

// The words follow the calendar day, not the hours between: 23:59 of the day before is "gestern"
// though barely ten hours old, and midnight ahead is "morgen". Seconds are dropped, so 08:03:09
// reads 08:03.
TEST(StatusWords, MomentsNearTodayInWordsOthersAsDates) {
  struct Case {
    WallClockTime moment;
    const wchar_t* expected;
  } cases[] = {
      {{2027, 1, 5, 8, 3, 9}, L"heute 08:03"},
      {{2027, 1, 4, 23, 59, 0}, L"gestern 23:59"},
      {{2027, 1, 6, 0, 0, 0}, L"morgen 00:00"},
      {{2027, 1, 3, 10, 15, 0}, L"2027-01-03 10:15"},
      {{2026, 12, 31, 22, 0, 0}, L"2026-12-31 22:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(MomentWords(c.moment, kNow, German()), c.expected);
  EXPECT_EQ(MomentWords({2027, 1, 4, 9, 0, 0}, kNow, English()), L"yesterday 09:00");
}

// Ages are cut, not rounded: from 07:15:01 to 10:15:00 is one second short of three hours and
// reads 2. Exactly 24 hours is already a day, and days are the largest unit, so 31 of them do not
// become a month.
TEST(StatusWords, AgesInTheLargestWholeUnit) {
  struct Case {
    WallClockTime moment;
    const wchar_t* expected;
  } cases[] = {
      {{2027, 1, 5, 10, 14, 30}, L"gerade eben"},  {{2027, 1, 5, 10, 10, 0}, L"vor 5 Min."},
      {{2027, 1, 5, 7, 15, 1}, L"vor 2 Std."},     {{2027, 1, 4, 10, 15, 0}, L"vor 1 Tag"},
      {{2027, 1, 1, 9, 0, 0}, L"vor 4 Tagen"},     {{2026, 12, 5, 10, 15, 0}, L"vor 31 Tagen"},
  };
  for (const Case& c : cases) EXPECT_EQ(AgeWords(c.moment, kNow, German()), c.expected);
}

// The unit changes at a full 1024: 1023 KB stays KB, 1024 KB is 1,0 MB. Decimals are cut: 300 KB
// above 10 MB is 0.29 MB and shows as 10,2. GB is the last unit, so 1500 GB needs the thousands
// separator.
TEST(StatusWords, SizesInKbMbGbWithTheLanguagesSeparators) {
  struct Case {
    uint64_t bytes;
    const wchar_t* german;
    const wchar_t* english;
  } cases[] = {
      {0, L"0 KB", L"0 KB"},
      {1023, L"0 KB", L"0 KB"},
      {1024 * 1023, L"1.023 KB", L"1,023 KB"},
      {1024 * 1024, L"1,0 MB", L"1.0 MB"},
      {10 * 1024 * 1024 + 300 * 1024, L"10,2 MB", L"10.2 MB"},
      {1023ull * 1024 * 1024, L"1.023,0 MB", L"1,023.0 MB"},
      {1024ull * 1024 * 1024 * 5 / 4, L"1,25 GB", L"1.25 GB"},
      {1500ull * 1024 * 1024 * 1024, L"1.500,00 GB", L"1,500.00 GB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SizeWords(c.bytes, German()), c.german) << c.bytes;
    EXPECT_EQ(SizeWords(c.bytes, English()), c.english) << c.bytes;
  }
}

TEST(StatusWords, DurationsWithTheirTwoLargestUnits) {
  EXPECT_EQ(DurationWords(0), L"0 s");
  EXPECT_EQ(DurationWords(59), L"59 s");
  EXPECT_EQ(DurationWords(245), L"4 min 05 s");
  EXPECT_EQ(DurationWords(3720), L"1 h 02 min");
}

// A daily time equal to now counts as past and moves to the next day; the last case carries that
// over the end of a year.
TEST(StatusWords, NextDailyMomentIsStrictlyAhead) {
  EXPECT_EQ(NextDailyMoment(kNow, {10, 15, 1}), (WallClockTime{2027, 1, 5, 10, 15, 1}));
  EXPECT_EQ(NextDailyMoment(kNow, {10, 15, 0}), (WallClockTime{2027, 1, 6, 10, 15, 0}));
  EXPECT_EQ(NextDailyMoment({2026, 12, 31, 23, 0, 0}, {8, 0, 0}), (WallClockTime{2027, 1, 1, 8, 0, 0}));
}

history::RunEntry Entry(WallClockTime start, history::RunKind kind, history::RunOutcome outcome) {
  history::RunEntry entry;
  entry.start = start;
  entry.kind = kind;
  entry.outcome = outcome;
  return entry;
}

TEST(StatusWords, FooterNamesTheLastBackupItsAgeAndOutcomeAndTheLastGoodOneAfterAFailure) {
  const auto good = Entry({2027, 1, 3, 22, 0, 0}, history::RunKind::Daily, history::RunOutcome::Completed);
  const auto failed = Entry({2027, 1, 5, 7, 0, 0}, history::RunKind::Daily, history::RunOutcome::Failed);
  EXPECT_EQ(FooterLine(std::nullopt, std::nullopt, kNow, German()), L"");
  // Date and age count days differently: 3 January 22:00 is two calendar days back, hence the
  // date, but only 36 whole hours old, hence "vor 1 Tag".
  EXPECT_EQ(FooterLine(good, good, kNow, German()), L"Letztes Backup: 2027-01-03 22:00 (vor 1 Tag) \u2013 abgeschlossen");
  EXPECT_EQ(FooterLine(failed, good, kNow, English()),
            L"Last backup: today 07:00 (3 h ago) \u2013 failed; last good one: 2027-01-03 22:00");
  EXPECT_EQ(FooterLine(failed, std::nullopt, kNow, German()),
            L"Letztes Backup: heute 07:00 (vor 3 Std.) \u2013 fehlgeschlagen; noch keines gelungen");
}

TEST(StatusWords, TrayLinesNameTheLastGoodBackupAndTheNextRun) {
  const auto good = Entry({2027, 1, 5, 10, 0, 0}, history::RunKind::Manual, history::RunOutcome::Completed);
  EXPECT_EQ(LastBackupLine(good, kNow, German()), L"Letztes Backup: heute 10:00");
  EXPECT_EQ(LastBackupLine(std::nullopt, kNow, German()), L"Letztes Backup: noch keines");
  EXPECT_EQ(NextRunLine({2027, 1, 6, 9, 30, 0}, kNow, German()), L"N\u00e4chstes t\u00e4gliches Backup: morgen 09:30");
}

TEST(StatusWords, HistoryLinesReadAsSentences) {
  auto backup = Entry({2027, 1, 5, 10, 0, 0}, history::RunKind::Manual, history::RunOutcome::Completed);
  backup.bytesWritten = 12 * 1024 * 1024 + 512 * 1024;
  backup.durationSeconds = 75;
  backup.setFolder = L"D:\\Backups\\05_01_2027#10_00_00";
  EXPECT_EQ(HistoryLine(backup, German()),
            L"2027-01-05 10:00  Backup \u2013 abgeschlossen, 12,5 MB, 1 min 15 s  D:\\Backups\\05_01_2027#10_00_00");
  auto skipped = Entry({2027, 1, 5, 11, 0, 0}, history::RunKind::Daily, history::RunOutcome::Skipped);
  skipped.reason = L"Der Ordner fehlt.";
  // A skipped run shows its duration but no size, and its reason goes on an indented line of its
  // own.
  EXPECT_EQ(HistoryLine(skipped, German()),
            L"2027-01-05 11:00  t\u00e4gliches Backup \u2013 ausgelassen, 0 s\r\n    Der Ordner fehlt.");
  auto removed = Entry({2027, 1, 5, 12, 0, 0}, history::RunKind::Retention, history::RunOutcome::Removed);
  removed.bytesWritten = 2048;
  // A removal is the reverse: the size is shown, the duration left out.
  EXPECT_EQ(HistoryLine(removed, German()), L"2027-01-05 12:00  Aufbewahrungsregel \u2013 entfernt, 2 KB");
}

}  // namespace
}  // namespace brv
