/*
 * Checks when a daily backup is due and how DailyBackup runs, catches up, asks, waits or skips,
 * without a real timer or clock. FakeProgram plays the host: it hands out a wall clock and a
 * steady clock that the test moves, gives prepared answers, and logs runs, questions, notices and
 * skips with their times. TickUntil is the usual driver, ticking twice and then moving both clocks
 * by a second. A second DailyBackup on the same program stands for a restart, since just the
 * host's records carry over. Table tests call the due, date and parsing functions directly.
 */
#include "schedule/daily_check.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace brv::schedule {
namespace {

// A moment in March 2026, so the tests differ in day and time alone: At(11, 12, 0, 0) is noon one
// day after At(10, 12, 0, 0).
WallClockTime At(int day, int hour, int minute, int second) { return {2026, 3, day, hour, minute, second}; }

// A program with a clock the test moves, a standard folder that may be missing, a user who may
// be at the window, and a backup that records when it ran.
class FakeProgram : public DailyBackupHost {
 public:
  WallClockTime Now() override { return now; }
  int64_t SteadySeconds() override { return steady; }
  std::optional<DailyTime> SetTime() override { return setTime; }
  bool StandardFolderExists() override { return folderExists; }
  bool OperationRunning() override { return busy; }
  std::optional<WallClockTime> LastAutoRun() override { return record; }
  std::optional<WallClockTime> ScheduleFrom() override { return from; }
  void RecordAutoRun(const WallClockTime& started) override {
    // With recordWritable off the write is dropped without a sign, so the next LastAutoRun still
    // gives the old value.
    if (recordWritable) record = started;
  }
  void RecordScheduleFrom(const WallClockTime& moment) override { from = moment; }
  bool UserAtProgram() override { return atProgram; }
  bool StartedAtLogon() override { return atLogon; }
  CatchUpAnswer AskCatchUp(const WallClockTime& missed, int timeoutSeconds) override {
    // Logged before the clock moves, so the list holds the moment the question opened, not when it
    // was answered or ran out.
    questions.push_back(now);
    // Checked at each question: the moment shown to the user must be the latest set time at or
    // before now, for instance noon today when asked at 14:00.
    EXPECT_EQ(missed, LatestOccurrence(now, setTime));
    // With no prepared answer left the user agrees to run, so a test about silence has to queue
    // enough NoAnswer entries.
    const CatchUpAnswer answer = answers.empty() ? CatchUpAnswer::RunNow : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    // An ignored question stays open for its whole timeout, so both clocks move inside the tick.
    // The other answers take no time.
    if (answer == CatchUpAnswer::NoAnswer) Pass(timeoutSeconds);
    return answer;
  }
  void AnnounceCatchUp(const WallClockTime&, int inSeconds) override { announcements.push_back({now, inSeconds}); }
  bool MailClientRunning() override { return mailClientRunning; }
  bool SomeoneToTell() override { return someoneToTell; }
  CatchUpAnswer AnnounceClose(int inSeconds) override {
    closeNotices.push_back({now, inSeconds});
    // The default here is silence, the opposite of AskCatchUp: a notice nobody prepared an answer
    // for counts down in full.
    const CatchUpAnswer answer = closeAnswers.empty() ? CatchUpAnswer::NoAnswer : closeAnswers.front();
    if (!closeAnswers.empty()) closeAnswers.erase(closeAnswers.begin());
    // Unanswered, the notification counts down its whole time.
    if (answer == CatchUpAnswer::NoAnswer) Pass(inSeconds);
    return answer;
  }
  bool RunUnattendedBackup(bool catchUp) override {
    // The start is logged before duringRun gets control, so ticks or clock changes made inside the
    // run can't alter it.
    runs.push_back(now);
    catchUps.push_back(catchUp);
    if (duringRun) duringRun();
    return runSucceeds;
  }
  void ReportSkipped(const WallClockTime& at, bool catchUp, SkipReason reason) override {
    // Skips and reasons grow together, so the same index in both describes one report.
    skips.push_back({at, catchUp});
    reasons.push_back(reason);
  }

  // Both clocks move on by `seconds`.
  void Pass(int seconds) {
    // Moving both clocks together means time that really passed. Tests of a changed clock or
    // summer time set one of them directly instead.
    steady += seconds;
    // Goes through a count of seconds so that midnight and month ends carry over: 23:59:59 plus 1
    // becomes 00:00:00 of the next day.
    now = FromSeconds(WallSeconds(now) + seconds);
  }
  // Turns a count of seconds since the start of 1970 back into a date and time, undoing
  // WallSeconds. For 90,061 the division gives 1 day and a rest of 3661, hence 1970-01-02
  // 01:01:01. The count must not be negative, or the rest would be negative too.
  static WallClockTime FromSeconds(int64_t s) {
    WallClockTime t = AddDays({1970, 1, 1, 0, 0, 0}, static_cast<int>(s / 86400));
    const int rest = static_cast<int>(s % 86400);
    t.hour = rest / 3600;
    t.minute = rest / 60 % 60;
    t.second = rest % 60;
    return t;
  }

  // Four hours before the default set time of noon, so a test that needs the set time must move
  // the clock first.
  WallClockTime now = At(10, 8, 0, 0);
  int64_t steady = 1000;
  DailyTime setTime{12, 0, 0};
  bool folderExists = true;
  bool busy = false;
  bool runSucceeds = true;
  bool recordWritable = true;
  bool atProgram = false;
  bool atLogon = false;
  // Empty means that no automatic run was ever recorded.
  std::optional<WallClockTime> record;
  // The moment the schedule was switched on or its time changed. Set times up to and including it
  // are not owed; empty sets no such limit.
  std::optional<WallClockTime> from;
  // Used up from the front, one for each question.
  std::vector<CatchUpAnswer> answers;
  std::vector<WallClockTime> runs, questions;
  std::vector<bool> catchUps;  // for each run
  std::vector<std::pair<WallClockTime, bool>> skips;
  std::vector<SkipReason> reasons;
  std::vector<std::pair<WallClockTime, int>> announcements;
  // Called in the middle of a run, if set, to act while DailyBackup is still waiting for the
  // backup to return.
  std::function<void()> duringRun;
  bool mailClientRunning = false;
  bool someoneToTell = true;
  std::vector<CatchUpAnswer> closeAnswers;
  std::vector<std::pair<WallClockTime, int>> closeNotices;
};

// The daily timer ticks twice a second; the clocks move a second every two ticks.
void TickUntil(FakeProgram& program, DailyBackup& check, const WallClockTime& end) {
  // The end is included, and the clock is left at least one second past it. After an end of
  // 12:30:00 the next loop therefore starts at 12:30:01, which is why some expected times below
  // end in :01. A tick that waits for an answer can carry the clock further.
  while (program.now <= end) {
    check.Tick();
    check.Tick();
    program.Pass(1);
  }
}

TEST(DailyRunDue, DecidesByTheSetMomentAndTheLastRun) {
  const DailyTime noon{12, 0, 0};
  struct Case {
    const char* what;
    WallClockTime now;
    std::optional<WallClockTime> lastRun;
    bool due;
  };
  // The rows compare the last run with today's noon, the latest set time once it is reached. A run
  // at 14:00 covers it, one at 09:00 doesn't. A record ahead of the clock still counts when it
  // leads by half an hour, but not when it leads by 3 hours and 1 minute.
  const Case cases[] = {
      {"one second before the set time", At(10, 11, 59, 59), At(9, 12, 0, 0), false},
      {"at the set second", At(10, 12, 0, 0), At(9, 12, 0, 0), true},
      {"after the set time, last run yesterday", At(10, 18, 30, 0), At(9, 12, 0, 0), true},
      {"after the set time, never run", At(10, 12, 0, 1), std::nullopt, true},
      {"run at the set second already", At(10, 12, 0, 0), At(10, 12, 0, 0), false},
      {"caught up later in the day", At(10, 23, 59, 59), At(10, 14, 0, 0), false},
      {"ran today before the set time only", At(10, 12, 0, 0), At(10, 9, 0, 0), true},
      {"record from the future is not trusted", At(10, 12, 0, 0), At(11, 12, 0, 0), true},
      {"record a year later is not trusted", At(10, 13, 0, 0), WallClockTime{2027, 1, 1, 0, 0, 0}, true},
      {"clock put back half an hour after today's run: that run counts", At(10, 12, 30, 0), At(10, 13, 0, 0),
       false},
      {"clock put back three hours after today's run: a wrong clock", At(10, 12, 30, 0), At(10, 15, 31, 0), true},
      {"new year's morning, run on new year's eve", WallClockTime{2027, 1, 1, 12, 0, 0},
       WallClockTime{2026, 12, 31, 12, 0, 0}, true},
  };
  // The switch-on moment is left out here; the later table of the same name covers it.
  for (const Case& c : cases) EXPECT_EQ(DailyRunDue(c.now, noon, c.lastRun), c.due) << c.what;
}

TEST(DailyBackup, RunsDuringTheSetSecondAndOnlyOnce) {
  FakeProgram program;
  program.now = At(10, 11, 59, 55);
  program.record = At(9, 12, 0, 0);
  DailyBackup check(program);
  TickUntil(program, check, At(10, 12, 0, 10));
  // From 11:59:55 to 12:00:10 there are 16 seconds and so 32 ticks, two of them at 12:00:00, yet
  // one run.
  ASSERT_EQ(program.runs.size(), 1u);
  EXPECT_EQ(program.runs[0], At(10, 12, 0, 0));
  EXPECT_EQ(program.record, At(10, 12, 0, 0));
}

TEST(DailyBackup, RunsOncePerDayOverSeveralDays) {
  FakeProgram program;
  program.setTime = {23, 5, 0};
  program.now = At(10, 0, 0, 0);
  program.record = At(9, 23, 5, 0);
  DailyBackup check(program);
  TickUntil(program, check, At(12, 23, 59, 59));
  // The clock crosses midnight twice, and on each day the run of the evening before must not count
  // for the new day.
  const std::vector<WallClockTime> expected = {At(10, 23, 5, 0), At(11, 23, 5, 0), At(12, 23, 5, 0)};
  EXPECT_EQ(program.runs, expected);
}

TEST(DailyBackup, NoRunWithoutTheStandardFolderUntilItIsThere) {
  FakeProgram program;
  program.now = At(10, 11, 59, 0);
  program.record = At(9, 12, 0, 0);
  program.folderExists = false;
  DailyBackup check(program);
  TickUntil(program, check, At(10, 12, 30, 0));
  EXPECT_TRUE(program.runs.empty());
  // A skipped backup leaves the record alone. If it were recorded as an attempt, the day's backup
  // could not follow once the folder is back.
  EXPECT_EQ(program.record, At(9, 12, 0, 0));
  // Told once, at the set second, for all the ticks that found no folder.
  const std::vector<std::pair<WallClockTime, bool>> skipped = {{At(10, 12, 0, 0), false}};
  EXPECT_EQ(program.skips, skipped);
  EXPECT_EQ(program.reasons, std::vector<SkipReason>{SkipReason::NoStandardFolder});
  // A drive plugged in later the same day still gets the day's backup.
  program.folderExists = true;
  TickUntil(program, check, At(10, 12, 31, 0));
  ASSERT_EQ(program.runs.size(), 1u);
  // The first second of this loop, since the one before ended with the clock just past 12:30:00.
  EXPECT_EQ(program.runs[0], At(10, 12, 30, 1));
  // Half an hour after the set time the run counts as a catch-up, and it happens without a
  // question because the user isn't at the program.
  EXPECT_EQ(program.catchUps, std::vector<bool>{true});
  EXPECT_EQ(program.skips, skipped);
}

TEST(DailyBackup, ALaterTimeTheSameDayGivesASecondRunAnEarlierOneNone) {
  FakeProgram program;
  program.now = At(10, 11, 59, 59);
  program.from = At(10, 11, 0, 0);  // switched on this morning
  DailyBackup check(program);
  TickUntil(program, check, At(10, 12, 0, 5));
  ASSERT_EQ(program.runs.size(), 1u);
  program.setTime = {9, 0, 0};  // already past, and the day has had its run since
  TickUntil(program, check, At(10, 12, 10, 0));
  EXPECT_EQ(program.runs.size(), 1u);
  // The noon run lies before the new time, so from 15:00 on a set time without a run exists again.
  // With 09:00 the noon run lay after it and covered it.
  program.setTime = {15, 0, 0};
  TickUntil(program, check, At(10, 23, 59, 59));
  const std::vector<WallClockTime> expected = {At(10, 12, 0, 0), At(10, 15, 0, 0)};
  EXPECT_EQ(program.runs, expected);
}

TEST(DailyBackup, CatchesUpAfterSleepOnceAndNotAgainThatDay) {
  FakeProgram program;
  program.now = At(10, 11, 0, 0);
  program.record = At(9, 12, 0, 0);
  DailyBackup check(program);
  TickUntil(program, check, At(10, 11, 59, 58));
  EXPECT_TRUE(program.runs.empty());
  program.now = At(10, 14, 30, 0);  // woken up: the set second fell into the sleep
  // The last loop left the clock at 11:59:59, so the wall clock jumps about two and a half hours.
  // The steady clock moves by nearly the same, 9000 seconds, which makes it time slept through and
  // not a clock put forward.
  program.steady += 9000;
  TickUntil(program, check, At(10, 23, 59, 59));
  ASSERT_EQ(program.runs.size(), 1u);
  EXPECT_EQ(program.runs[0], At(10, 14, 30, 0));
  // The next day runs at its set second as usual.
  TickUntil(program, check, At(11, 12, 0, 5));
  ASSERT_EQ(program.runs.size(), 2u);
  EXPECT_EQ(program.runs[1], At(11, 12, 0, 0));
  // The first run was late by two and a half hours, the second came at its set second.
  EXPECT_EQ(program.catchUps, (std::vector<bool>{true, false}));
}

TEST(DailyBackup, CatchesUpAtALateStartButWaitsForTheSetTimeOnAnEarlyOne) {
  {
    FakeProgram late;
    late.now = At(10, 14, 0, 0);
    // A run recorded three seconds past yesterday's noon covers yesterday but not today, so at
    // 14:00 today's noon is still owed.
    late.record = At(9, 12, 0, 3);
    DailyBackup check(late);
    TickUntil(late, check, At(10, 14, 0, 10));
    ASSERT_EQ(late.runs.size(), 1u);
    EXPECT_EQ(late.runs[0], At(10, 14, 0, 0));
    EXPECT_EQ(late.catchUps, std::vector<bool>{true});
  }
  {
    FakeProgram early;
    early.now = At(10, 9, 0, 0);
    early.record = At(9, 12, 0, 3);
    DailyBackup check(early);
    TickUntil(early, check, At(10, 11, 59, 59));
    EXPECT_TRUE(early.runs.empty());
    // The first loop left the clock at 12:00:00, so this one covers just that second and its two
    // ticks.
    TickUntil(early, check, At(10, 12, 0, 0));
    EXPECT_EQ(early.runs.size(), 1u);
    EXPECT_EQ(early.catchUps, std::vector<bool>{false});
  }
}

TEST(DailyBackup, WaitsForARunningOperationAndRunsWhenItEnds) {
  FakeProgram program;
  program.now = At(10, 11, 58, 0);
  program.record = At(9, 12, 0, 0);
  program.busy = true;
  DailyBackup check(program);
  TickUntil(program, check, At(10, 12, 9, 59));
  EXPECT_TRUE(program.runs.empty());
  program.busy = false;
  TickUntil(program, check, At(10, 12, 30, 0));
  ASSERT_EQ(program.runs.size(), 1u);
  // The run starts in the first second without the other operation, ten minutes late. The due time
  // is kept while waiting, not lost.
  EXPECT_EQ(program.runs[0], At(10, 12, 10, 0));
}

TEST(DailyBackup, TicksInsideTheRunStartNothing) {
  FakeProgram program;
  program.now = At(10, 12, 0, 0);
  DailyBackup check(program);
  int nestedRuns = 0;
  // Stands for a timer that goes on firing while the backup works. The seconds go from 1 to 10, so
  // raising the field directly stays within the minute.
  program.duringRun = [&] {
    // The run lasts past the set second; the timer keeps ticking inside it.
    for (int i = 0; i < 10; ++i) {
      ++program.now.second;
      if (check.Tick()) ++nestedRuns;
    }
  };
  // Tick returns true when it has started a run, which is also how the nested ticks are counted.
  EXPECT_TRUE(check.Tick());
  EXPECT_EQ(nestedRuns, 0);
  EXPECT_EQ(program.runs.size(), 1u);
  // The start of the run is what is recorded.
  EXPECT_EQ(program.record, At(10, 12, 0, 0));
  // The clock now shows 12:00:10, past the set time, but the recorded start at 12:00:00 covers it.
  EXPECT_FALSE(check.Tick());
}

TEST(DailyBackup, AFailedRunCountsAsTheDaysAttemptAlsoAfterARestart) {
  FakeProgram program;
  program.now = At(10, 12, 0, 0);
  program.record = At(9, 12, 0, 0);
  // The host still records the start; the failure shows only in the value the backup returns.
  program.runSucceeds = false;
  {
    DailyBackup check(program);
    TickUntil(program, check, At(10, 13, 0, 0));
    EXPECT_EQ(program.runs.size(), 1u);
    EXPECT_EQ(program.record, At(10, 12, 0, 0)) << "the attempt is recorded";
  }
  program.runSucceeds = true;
  // A fresh object knows nothing of the failed attempt but what the host recorded, so the 12:00:00
  // record alone must hold it back until the next noon.
  DailyBackup restarted(program);
  TickUntil(program, restarted, At(10, 23, 0, 0));
  EXPECT_EQ(program.runs.size(), 1u);
  TickUntil(program, restarted, At(11, 12, 0, 0));
  EXPECT_EQ(program.runs.size(), 2u);
  EXPECT_EQ(program.runs[1], At(11, 12, 0, 0));
}

TEST(DailyBackup, AnUnwritableRecordDoesNotMakeTheRunRepeat) {
  FakeProgram program;
  program.now = At(10, 11, 59, 59);
  program.from = At(10, 11, 0, 0);
  // The host goes on reporting that no run took place, so by its records the backup stays due
  // until 23:00. DailyBackup has to remember the attempt itself, or it would start again at the
  // next tick.
  program.recordWritable = false;
  DailyBackup check(program);
  TickUntil(program, check, At(10, 23, 0, 0));
  EXPECT_EQ(program.runs.size(), 1u);
}

TEST(LastAutoRun, IsWrittenSortablyAndReadBackStrictly) {
  const WallClockTime time{2026, 1, 5, 7, 3, 9};
  EXPECT_EQ(FormatLastAutoRun(time), L"2026-01-05 07:03:09");
  EXPECT_EQ(ParseLastAutoRun(L"2026-01-05 07:03:09"), time);
  EXPECT_EQ(ParseLastAutoRun(L"2024-02-29 23:59:59"), (WallClockTime{2024, 2, 29, 23, 59, 59}));
  // Zero padding makes text order equal time order: 2026-09-30 sorts before 2026-10-01, while an
  // unpadded 9 would sort after 10.
  EXPECT_LT(FormatLastAutoRun({2026, 9, 30, 23, 0, 0}), FormatLastAutoRun({2026, 10, 1, 0, 0, 0}));
  // The rows break one rule after another: length, padding, separators, digits, and ranges that
  // depend on the calendar, such as 29 February in 2025, which is no leap year. A trailing space
  // is refused as well, so nothing is trimmed.
  for (const wchar_t* bad : {L"", L"yesterday", L"2026-01-05", L"2026-01-05 7:03:09", L"2026-01-05T07:03:09",
                             L"2026-13-05 07:03:09", L"2026-02-30 07:03:09", L"2025-02-29 07:03:09",
                             L"2026-01-05 24:00:00", L"2026-01-05 07:60:00", L"2026-01-05 07:03:09 ",
                             L"2026-0a-05 07:03:09", L"-026-01-05 07:03:09"}) {
    EXPECT_FALSE(ParseLastAutoRun(bad).has_value()) << bad;
  }
}

TEST(DailyRunDue, FollowsTheLatestOccurrenceTheSwitchAndTheClock) {
  // Summer time in Central Europe 2026 begins on 29 March (02:00 -> 03:00) and ends on
  // 25 October (03:00 -> 02:00); the wall clock is all the check sees.
  using T = WallClockTime;
  struct Case {
    const char* what;
    DailyTime set;
    T now;
    std::optional<T> lastRun;
    std::optional<T> from;
    bool due;
  };
  // The set time that counts may be yesterday's. At 08:00 on the 11th with 20:00 set it is the
  // 10th at 20:00, so a run on the 9th leaves it owed and one on the 10th at 21:00 covers it. A
  // set time equal to the switch-on moment is not owed. At the repeated 02:10 the latest set time
  // is the previous day's 02:30, which the recorded run already covers.
  const Case cases[] = {
      {"morning use only: yesterday evening's time was missed", {20, 0, 0}, {2026, 3, 11, 8, 0, 0},
       T{2026, 3, 9, 20, 0, 5}, std::nullopt, true},
      {"morning use only, the evening before had its run", {20, 0, 0}, {2026, 3, 11, 8, 0, 0},
       T{2026, 3, 10, 21, 0, 0}, std::nullopt, false},
      {"fourteen days away", {9, 0, 0}, {2026, 3, 24, 8, 0, 0}, T{2026, 3, 10, 9, 0, 0}, std::nullopt, true},
      {"across midnight: 23:59:30 ran, now 00:00:10", {23, 59, 30}, {2026, 3, 11, 0, 0, 10},
       T{2026, 3, 10, 23, 59, 30}, std::nullopt, false},
      {"across midnight: 23:59:30 not run, now 00:00:10", {23, 59, 30}, {2026, 3, 11, 0, 0, 10},
       T{2026, 3, 9, 23, 59, 30}, std::nullopt, true},
      {"across the year", {23, 0, 0}, {2027, 1, 1, 0, 30, 0}, T{2026, 12, 30, 23, 0, 0}, std::nullopt, true},
      {"switched on after today's time, never run", {12, 0, 0}, {2026, 3, 10, 14, 0, 0}, std::nullopt,
       T{2026, 3, 10, 13, 0, 0}, false},
      {"switched on before today's time, never run", {12, 0, 0}, {2026, 3, 10, 12, 0, 0}, std::nullopt,
       T{2026, 3, 10, 11, 0, 0}, true},
      {"switched on yesterday evening, next morning before the time", {12, 0, 0}, {2026, 3, 11, 9, 0, 0},
       std::nullopt, T{2026, 3, 10, 18, 0, 0}, false},
      {"switched on yesterday evening, missed today's time", {12, 0, 0}, {2026, 3, 11, 15, 0, 0}, std::nullopt,
       T{2026, 3, 10, 18, 0, 0}, true},
      {"time changed at 00:00:07 to 00:00:00", {0, 0, 0}, {2026, 3, 11, 0, 0, 8}, T{2026, 3, 10, 7, 0, 0},
       T{2026, 3, 11, 0, 0, 7}, false},
      {"time changed at the set second itself", {12, 0, 0}, {2026, 3, 10, 12, 0, 0}, std::nullopt,
       T{2026, 3, 10, 12, 0, 0}, false},
      {"summer time begins: 02:30 never shows, due from 03:00", {2, 30, 0}, {2026, 3, 29, 3, 0, 0},
       T{2026, 3, 28, 2, 30, 0}, std::nullopt, true},
      {"summer time ends: the repeated 02:10 after the 02:30 run", {2, 30, 0}, {2026, 10, 25, 2, 10, 0},
       T{2026, 10, 25, 2, 30, 0}, std::nullopt, false},
      {"summer time ends: the repeated 02:30 after the 02:30 run", {2, 30, 0}, {2026, 10, 25, 2, 30, 0},
       T{2026, 10, 25, 2, 30, 0}, std::nullopt, false},
      {"switch-on record from a clock far ahead is not trusted", {12, 0, 0}, {2026, 3, 10, 13, 0, 0},
       std::nullopt, T{2026, 6, 1, 0, 0, 0}, true},
      {"clock jumped forward past the time", {12, 0, 0}, {2026, 3, 10, 18, 0, 0}, T{2026, 3, 9, 12, 0, 0},
       T{2026, 3, 1, 0, 0, 0}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(DailyRunDue(c.now, c.set, c.lastRun, c.from), c.due) << c.what;
}

TEST(DailyBackup, SwitchedOnAfterTheTimeRunsFirstAtTheNextOccurrence) {
  FakeProgram program;
  program.now = At(10, 14, 0, 0);
  // Switched on two hours after noon, so today's set time was not missed and the first one owed is
  // tomorrow's.
  program.from = At(10, 14, 0, 0);
  // With the user at the program a catch-up would show up as a question, so the empty list proves
  // that none was considered.
  program.atProgram = true;
  DailyBackup check(program);
  TickUntil(program, check, At(11, 11, 59, 59));
  EXPECT_TRUE(program.runs.empty());
  EXPECT_TRUE(program.questions.empty());
  TickUntil(program, check, At(11, 12, 0, 2));
  EXPECT_EQ(program.runs, std::vector<WallClockTime>{At(11, 12, 0, 0)});
  EXPECT_TRUE(program.questions.empty()) << "a run at its time asks nobody";
}

TEST(DailyBackup, ACatchUpAsksTheUserAtTheProgramFirst) {
  struct Case {
    const char* what;
    std::vector<CatchUpAnswer> answers;
    std::vector<WallClockTime> runs;
    std::vector<WallClockTime> questions;
    std::vector<SkipReason> reasons;
  };
  // Times follow from the answers. Later at 14:00 asks again at 15:00. Silence keeps the question
  // open until 14:30, and the hour's pause then leads to 15:30. The run at noon on the 11th ends
  // each row, since none of the answers may touch the next day's backup.
  const Case cases[] = {
      {"run now", {CatchUpAnswer::RunNow}, {At(10, 14, 0, 0), At(11, 12, 0, 0)}, {At(10, 14, 0, 0)}, {}},
      {"later today asks again an hour later",
       {CatchUpAnswer::Later, CatchUpAnswer::RunNow},
       {At(10, 15, 0, 0), At(11, 12, 0, 0)},
       {At(10, 14, 0, 0), At(10, 15, 0, 0)},
       {}},
      {"skip today: no run until tomorrow's time", {CatchUpAnswer::SkipToday}, {At(11, 12, 0, 0)},
       {At(10, 14, 0, 0)}, {SkipReason::SkippedByUser}},
      // Nothing runs that the user at the window did not choose: told once, asked again an hour on.
      {"no answer for 30 minutes: recorded, asked again an hour later",
       {CatchUpAnswer::NoAnswer, CatchUpAnswer::RunNow},
       {At(10, 15, 30, 0), At(11, 12, 0, 0)},
       {At(10, 14, 0, 0), At(10, 15, 30, 0)},
       {SkipReason::NoAnswer}},
  };
  for (const Case& c : cases) {
    FakeProgram program;
    program.now = At(10, 14, 0, 0);
    program.record = At(9, 12, 0, 0);
    program.atProgram = true;
    program.answers = c.answers;
    DailyBackup check(program);
    TickUntil(program, check, At(11, 12, 0, 5));
    EXPECT_EQ(program.runs, c.runs) << c.what;
    EXPECT_EQ(program.questions, c.questions) << c.what;
    EXPECT_EQ(program.reasons, c.reasons) << c.what;
    // A user who is asked gets no announcement besides the question.
    EXPECT_TRUE(program.announcements.empty()) << c.what;
  }
}

TEST(DailyBackup, ACatchUpNeverAnsweredAtTheWindowNeverRuns) {
  FakeProgram program;
  program.now = At(10, 14, 0, 0);
  program.record = At(9, 12, 0, 0);
  program.atProgram = true;
  // More than the 15 questions that fit, since an empty list would answer RunNow and start a
  // backup.
  program.answers.assign(40, CatchUpAnswer::NoAnswer);
  DailyBackup check(program);
  TickUntil(program, check, At(11, 12, 0, 5));
  // Asked every hour and a half (half an hour open, an hour's pause) until the next day's time,
  // whose run is on time and asks nothing.
  std::vector<WallClockTime> asked;
  // Steps of 5400 seconds, 1800 open plus 3600 of pause, give 15 moments from 14:00 to 11:00 the
  // next day. The following one, 12:30, lies past noon.
  for (WallClockTime at = At(10, 14, 0, 0); at < At(11, 12, 0, 0); at = FakeProgram::FromSeconds(WallSeconds(at) + 5400))
    asked.push_back(at);
  EXPECT_EQ(program.questions, asked);
  EXPECT_EQ(program.runs, std::vector<WallClockTime>{At(11, 12, 0, 0)});
  EXPECT_EQ(program.catchUps, std::vector<bool>{false});
  EXPECT_EQ(program.reasons, std::vector<SkipReason>{SkipReason::NoAnswer}) << "told once";
}

TEST(DailyBackup, AtLogonACatchUpIsAnnouncedAndWaitsItsDelay) {
  FakeProgram program;
  program.now = At(10, 8, 0, 0);
  // With 20:00 set, the evening of the 9th is the one missed. It is already owed at 08:00 on the
  // 10th, long before that day's own time.
  program.record = At(8, 20, 0, 0);
  program.setTime = {20, 0, 0};
  program.atLogon = true;
  DailyBackup check(program);
  TickUntil(program, check, At(10, 8, 5, 0));
  ASSERT_EQ(program.runs.size(), 1u);
  // The delay is used as a number of minutes, so it must be a whole number of them and end within
  // the five minutes ticked here.
  EXPECT_EQ(program.runs[0], At(10, 8, kLogonDelaySeconds / 60, 0));
  const std::vector<std::pair<WallClockTime, int>> announced = {{At(10, 8, 0, 0), kLogonDelaySeconds}};
  EXPECT_EQ(program.announcements, announced);
  EXPECT_TRUE(program.questions.empty());
  EXPECT_EQ(program.catchUps, std::vector<bool>{true});
}

TEST(DailyBackup, ACatchUpWhileHiddenIsAnnouncedAndRunsAtOnce) {
  FakeProgram program;
  program.now = At(10, 14, 0, 0);
  program.record = At(9, 12, 0, 0);
  // Neither at the program nor started at logon, so there is nobody to ask and no logon to wait
  // out.
  DailyBackup check(program);
  TickUntil(program, check, At(10, 14, 0, 1));
  EXPECT_EQ(program.runs, std::vector<WallClockTime>{At(10, 14, 0, 0)});
  // A delay of 0 seconds: the announcement and the run fall in the same second.
  const std::vector<std::pair<WallClockTime, int>> announced = {{At(10, 14, 0, 0), 0}};
  EXPECT_EQ(program.announcements, announced);
}

TEST(DailyBackup, ABlockedRunIsRecordedAsSkippedAfterThirtyMinutesAndRunsWhenItCan) {
  FakeProgram program;
  program.now = At(10, 11, 59, 0);
  program.record = At(9, 12, 0, 0);
  program.busy = true;  // a box nobody closes
  DailyBackup check(program);
  TickUntil(program, check, At(10, 12, 29, 59));
  EXPECT_TRUE(program.skips.empty()) << "not yet thirty minutes";
  TickUntil(program, check, At(10, 13, 30, 0));
  // The wait began at 12:00:00, so 1800 seconds later is 12:30:00. The report is flagged as a
  // catch-up because the set time is past by then.
  const std::vector<std::pair<WallClockTime, bool>> skipped = {{At(10, 12, 30, 0), true}};
  EXPECT_EQ(program.skips, skipped) << "told once";
  EXPECT_EQ(program.reasons, std::vector<SkipReason>{SkipReason::WaitedTooLong});
  EXPECT_TRUE(program.runs.empty());
  program.busy = false;
  TickUntil(program, check, At(10, 13, 31, 0));
  // Being reported as skipped doesn't settle the day: the run still comes in the first free
  // second.
  EXPECT_EQ(program.runs, std::vector<WallClockTime>{At(10, 13, 30, 1)});
  EXPECT_EQ(program.catchUps, std::vector<bool>{true});
}

TEST(DailyBackup, TheWaitCountsOnTheSteadyClockNotTheWallClock) {
  FakeProgram program;
  program.now = At(10, 12, 0, 0);
  program.record = At(9, 12, 0, 0);
  program.busy = true;
  DailyBackup check(program);
  // This tick finds the backup due but blocked, and so starts the wait.
  check.Tick();
  program.now = At(10, 18, 0, 0);  // the clock put forward; only a second passed
  program.steady += 1;
  // By the wall clock six hours have gone by, far over the limit. A wait measured on it would be
  // reported as too long here.
  check.Tick();
  EXPECT_TRUE(program.skips.empty());
  program.steady += kMaxWaitSeconds;
  check.Tick();
  EXPECT_EQ(program.reasons, std::vector<SkipReason>{SkipReason::WaitedTooLong});
}

TEST(DailyBackup, TheHourSkippedAtTheStartOfSummerTimeRunsOnTime) {
  FakeProgram program;
  program.setTime = {2, 30, 0};
  program.now = {2026, 3, 29, 1, 59, 58};
  program.record = WallClockTime{2026, 3, 28, 2, 30, 0};
  program.atProgram = true;
  DailyBackup check(program);
  check.Tick();
  program.Pass(1);
  check.Tick();
  // Set directly, because Pass would show 02:00:00, a time this night doesn't have.
  program.now = {2026, 3, 29, 3, 0, 0};  // 02:00 becomes 03:00
  program.steady += 1;
  check.Tick();
  EXPECT_EQ(program.runs, (std::vector<WallClockTime>{WallClockTime{2026, 3, 29, 3, 0, 0}}));
  // Although the clock shows half an hour past 02:30, one steady second lies between the ticks, so
  // the run counts as on time and the user at the program isn't asked.
  EXPECT_EQ(program.catchUps, std::vector<bool>{false});
  EXPECT_TRUE(program.questions.empty());
}

TEST(DailyBackup, TheHourRepeatedAtTheEndOfSummerTimeGivesNoSecondRun) {
  FakeProgram program;
  program.setTime = {2, 30, 0};
  program.now = {2026, 10, 25, 2, 29, 58};
  program.record = WallClockTime{2026, 10, 24, 2, 30, 0};
  DailyBackup check(program);
  TickUntil(program, check, {2026, 10, 25, 2, 59, 59});
  // Only the wall clock goes back, and 02:30:00 comes round a second time in the loop that
  // follows.
  program.now = {2026, 10, 25, 2, 0, 0};  // 03:00 becomes 02:00
  TickUntil(program, check, {2026, 10, 25, 3, 30, 0});
  EXPECT_EQ(program.runs, (std::vector<WallClockTime>{WallClockTime{2026, 10, 25, 2, 30, 0}}));
  DailyBackup restarted(program);  // also for a process started in the repeated hour
  // The recorded run at 02:30 now lies 15 minutes ahead of the clock. It must still count, or the
  // new process would back up again.
  program.now = {2026, 10, 25, 2, 15, 0};
  TickUntil(program, restarted, {2026, 10, 25, 2, 45, 0});
  EXPECT_EQ(program.runs.size(), 1u);
}

TEST(DailyTimes, DatesMoveAcrossMonthsYearsAndLeapDays) {
  // The time of day is kept while the date moves, and 2024 has a 29 February to land on.
  EXPECT_EQ(AddDays({2024, 3, 1, 7, 8, 9}, -1), (WallClockTime{2024, 2, 29, 7, 8, 9}));
  EXPECT_EQ(AddDays({2026, 12, 31, 0, 0, 0}, 1), (WallClockTime{2027, 1, 1, 0, 0, 0}));
  EXPECT_EQ(AddDays({2026, 3, 1, 0, 0, 0}, -1), (WallClockTime{2026, 2, 28, 0, 0, 0}));
  // Counts changes of date, not spans of 24 hours: from 20 December 23:59 to 2 January 00:01 just
  // over 12 days pass, but the date moves 13 times.
  EXPECT_EQ(DaysBetween({2026, 12, 20, 23, 59, 0}, {2027, 1, 2, 0, 1, 0}), 13);
  EXPECT_EQ(DaysBetween({2027, 1, 2, 8, 0, 0}, {2027, 1, 2, 20, 0, 0}), 0);
  EXPECT_EQ(LatestOccurrence({2027, 1, 1, 0, 30, 0}, {23, 0, 0}), (WallClockTime{2026, 12, 31, 23, 0, 0}));
  // The set second itself belongs to the new occurrence, where half past midnight above still
  // gives the evening before.
  EXPECT_EQ(LatestOccurrence({2027, 1, 1, 23, 0, 0}, {23, 0, 0}), (WallClockTime{2027, 1, 1, 23, 0, 0}));
  // 30 seconds up to midnight and 10 after it.
  EXPECT_EQ(WallSeconds({2026, 3, 11, 0, 0, 10}) - WallSeconds({2026, 3, 10, 23, 59, 30}), 40);
}

TEST(DailyTimes, TheStoredTimeIsReadWithTheColonOrTheLocalesSeparator) {
  struct Case {
    const wchar_t* text;
    wchar_t separator;
    std::optional<DailyTime> time;
  };
  // The colon is accepted whatever the separator, but the two may not be mixed in one text. The
  // hour may have a single digit, as in 7.08.09. Out-of-range parts and empty text give no time.
  const Case cases[] = {
      {L"23:05:00", L'.', DailyTime{23, 5, 0}},  {L"23.05.00", L'.', DailyTime{23, 5, 0}},
      {L"23:05:00", L':', DailyTime{23, 5, 0}},  {L"7.08.09", L'.', DailyTime{7, 8, 9}},
      {L"23.05.00", L':', std::nullopt},         {L"23:05.00", L'.', std::nullopt},
      {L"24:00:00", L':', std::nullopt},         {L"", L'.', std::nullopt},
      {L"23h05h00", L'h', DailyTime{23, 5, 0}},  {L"12:60:00", L'.', std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDailyTime(c.text, c.separator), c.time) << c.text;
}

// The daily time with The Bat! open: the user hears of the close a minute ahead and may put it
// off or skip the day; nobody answering lets it go ahead.
TEST(DailyBackup, ClosingTheBatAtTheDailyTimeIsAnnouncedFirst) {
  struct Case {
    const char* what;
    bool running;
    bool someone;
    std::vector<CatchUpAnswer> answers;
    std::vector<WallClockTime> runs;       // until 14:00
    size_t notices;
    bool skippedByUser;
  };
  // The notice appears at 12:00:00 and counts down a minute, so silence leads to a run at
  // 12:01:00. Later moves the notice to 13:00:00, and silence then gives 13:01:00. Without the
  // mail client, or with nobody to tell, the minute isn't spent.
  const Case cases[] = {
      {"not running: no notice", false, true, {}, {At(10, 12, 0, 0)}, 0, false},
      {"nobody logged on to tell: no notice", true, false, {}, {At(10, 12, 0, 0)}, 0, false},
      {"unanswered: runs once the minute is over", true, true, {CatchUpAnswer::NoAnswer}, {At(10, 12, 1, 0)}, 1,
       false},
      {"now: runs at once", true, true, {CatchUpAnswer::RunNow}, {At(10, 12, 0, 0)}, 1, false},
      // An hour later the notice comes again; unanswered then, the run goes ahead.
      {"later: an hour later", true, true, {CatchUpAnswer::Later, CatchUpAnswer::NoAnswer}, {At(10, 13, 1, 0)}, 2,
       false},
      {"skip today: no run that day", true, true, {CatchUpAnswer::SkipToday}, {}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeProgram program;
    program.now = At(10, 11, 59, 58);
    program.record = At(9, 12, 0, 0);
    program.mailClientRunning = c.running;
    program.someoneToTell = c.someone;
    program.closeAnswers = c.answers;
    DailyBackup check(program);
    TickUntil(program, check, At(10, 14, 0, 0));
    EXPECT_EQ(program.runs, c.runs);
    EXPECT_EQ(program.closeNotices.size(), c.notices);
    for (const auto& notice : program.closeNotices) EXPECT_EQ(notice.second, kCloseNoticeSeconds);
    if (!program.closeNotices.empty()) {
      EXPECT_EQ(program.closeNotices[0].first, At(10, 12, 0, 0));
    }
    // The check for an empty list comes first, since back() on an empty vector is undefined.
    const bool skipped = !program.reasons.empty() && program.reasons.back() == SkipReason::SkippedByUser;
    EXPECT_EQ(skipped, c.skippedByUser);
    // Skipping today leaves tomorrow's run as it was.
    if (c.skippedByUser) {
      // The skip used up the prepared answer. Silence the next day lets the countdown run out at
      // 12:01:00, and the single expected run shows that the first day had none.
      program.closeAnswers = {CatchUpAnswer::NoAnswer};
      TickUntil(program, check, At(11, 12, 1, 5));
      EXPECT_EQ(program.runs, std::vector<WallClockTime>{At(11, 12, 1, 0)});
    }
  }
}

// The user who just chose to make up a missed run now has agreed to the close.
TEST(DailyBackup, ACatchUpTheUserChoseNowIsNotAnnouncedAgain) {
  FakeProgram program;
  program.now = At(10, 15, 0, 0);
  program.record = At(9, 12, 0, 0);
  program.atProgram = true;
  // With someoneToTell left at true, these are the conditions under which an on-time run would
  // announce the close.
  program.mailClientRunning = true;
  DailyBackup check(program);
  TickUntil(program, check, At(10, 15, 0, 5));
  // No answers are queued, so the question is answered with RunNow. That consent covers the close
  // as well, and the run starts without a countdown.
  EXPECT_EQ(program.questions.size(), 1u);
  EXPECT_TRUE(program.closeNotices.empty());
  EXPECT_EQ(program.runs.size(), 1u);
}

}  // namespace
}  // namespace brv::schedule
