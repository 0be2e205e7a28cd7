/*
 * Checks when the daily backup runs, with a clock the tests move by hand instead of waiting for
 * real time. FakeProgram plays the host that DailyBackup asks for the time, the folder, the busy
 * state and the last recorded run, and it keeps what the check did in runs, catchUps and skips.
 * TickUntil alternates ticks and clock steps, so a test sets clock and record, ticks across the
 * set moment and compares those lists. DailyRunDue, IsCatchUp and the record's text form are
 * tested on their own, without a host.
 */
#include "schedule/daily_check.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace brv::schedule {
namespace {

// March 2026 throughout, so a test names a moment by day and time alone.
WallClockTime At(int day, int hour, int minute, int second) { return {2026, 3, day, hour, minute, second}; }

// A program with a clock the test moves, a standard folder that may be missing, and a backup
// that records when it ran.
class FakeProgram : public DailyBackupHost {
 public:
  WallClockTime Now() override { return now; }
  DailyTime SetTime() override { return setTime; }
  bool StandardFolderExists() override { return folderExists; }
  bool OperationRunning() override { return busy; }
  std::optional<WallClockTime> LastAutoRun() override { return record; }
  void RecordAutoRun(const WallClockTime& started) override {
    // An unwritable record is dropped without telling the caller, and the next read still gives
    // the old value.
    if (recordWritable) record = started;
  }
  bool RunUnattendedBackup(bool catchUp) override {
    // Noted before duringRun can move the clock, so runs holds the start of the run, not its end.
    runs.push_back(now);
    catchUps.push_back(catchUp);
    // Runs inside the check's own Tick, which lets a test tick again while the backup is still
    // going.
    if (duringRun) duringRun();
    return runSucceeds;
  }
  void ReportSkipped(const WallClockTime& at, bool catchUp) override { skips.push_back({at, catchUp}); }

  WallClockTime now = At(10, 8, 0, 0);
  DailyTime setTime{12, 0, 0};
  bool folderExists = true;
  bool busy = false;
  bool runSucceeds = true;
  bool recordWritable = true;
  std::optional<WallClockTime> record;
  std::vector<WallClockTime> runs;
  std::vector<bool> catchUps;  // for each run
  std::vector<std::pair<WallClockTime, bool>> skips;
  std::function<void()> duringRun;
};

// The daily timer ticks twice a second; the clock moves a second every two ticks.
void TickUntil(FakeProgram& program, DailyBackup& check, const WallClockTime& end) {
  // The end second is ticked as well, and the clock then stands one second past it. After an end
  // of 12:30:00 the following call starts at 12:30:01, and several expectations rely on that.
  while (program.now <= end) {
    check.Tick();
    check.Tick();
    WallClockTime& t = program.now;
    if (++t.second == 60) {
      t.second = 0;
      if (++t.minute == 60) {
        t.minute = 0;
        if (++t.hour == 24) {
          t.hour = 0;
          // There is no carry into the next month: day 31 would become 32, so a test has to stay
          // within one month.
          ++t.day;
        }
      }
    }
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
  // A run is due once the clock has reached today's set moment, unless the last run lies between
  // that moment and now, both ends included. With noon set, a run at 14:00 settles the day for
  // 23:59:59, while one at 09:00 came too early to count. A run at 13:00 seen at 12:30 lies ahead
  // of the clock and blocks nothing.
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
      {"clock put back an hour after today's run", At(10, 12, 30, 0), At(10, 13, 0, 0), true},
      {"new year's morning, run on new year's eve", WallClockTime{2027, 1, 1, 12, 0, 0},
       WallClockTime{2026, 12, 31, 12, 0, 0}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(DailyRunDue(c.now, noon, c.lastRun), c.due) << c.what;
}

TEST(DailyBackup, RunsDuringTheSetSecondAndOnlyOnce) {
  FakeProgram program;
  program.now = At(10, 11, 59, 55);
  program.record = At(9, 12, 0, 0);
  DailyBackup check(program);
  // From 12:00:00 to 12:00:10 there are 22 ticks at or past the set moment; the first one has to
  // run and the other 21 must not.
  TickUntil(program, check, At(10, 12, 0, 10));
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
  // After a run at 23:05:00 the record settles the rest of the day, and past midnight the new
  // day's set moment is still ahead.
  TickUntil(program, check, At(12, 23, 59, 59));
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
  // A skip must not be recorded as a run, or the folder's return would no longer bring the day's
  // backup.
  EXPECT_EQ(program.record, At(9, 12, 0, 0));
  // Told once, at the set second, for all the ticks that found no folder.
  const std::vector<std::pair<WallClockTime, bool>> skipped = {{At(10, 12, 0, 0), false}};
  EXPECT_EQ(program.skips, skipped);
  // A drive plugged in later the same day still gets the day's backup.
  program.folderExists = true;
  TickUntil(program, check, At(10, 12, 31, 0));
  ASSERT_EQ(program.runs.size(), 1u);
  // The earlier call left the clock at 12:30:01, so this is the first tick that finds the folder.
  EXPECT_EQ(program.runs[0], At(10, 12, 30, 1));
  EXPECT_EQ(program.catchUps, std::vector<bool>{true});
  EXPECT_EQ(program.skips, skipped);
}

TEST(DailyBackup, ALaterTimeTheSameDayGivesASecondRunAnEarlierOneNone) {
  FakeProgram program;
  program.now = At(10, 11, 59, 59);
  DailyBackup check(program);
  // Even with no record at all, 11:59:59 is too early; a missing record makes a run due from the
  // set moment on.
  TickUntil(program, check, At(10, 12, 0, 5));
  ASSERT_EQ(program.runs.size(), 1u);
  program.setTime = {9, 0, 0};  // already past, and the day has had its run since
  TickUntil(program, check, At(10, 12, 10, 0));
  EXPECT_EQ(program.runs.size(), 1u);
  // The run at 12:00:00 lies before this new set moment, so the day counts as not yet served.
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
  // Leaves the clock at 11:59:59 with that second not ticked, so the jump below passes noon
  // without a tick there.
  TickUntil(program, check, At(10, 11, 59, 58));
  EXPECT_TRUE(program.runs.empty());
  program.now = At(10, 14, 30, 0);  // woken up: the set second fell into the sleep
  TickUntil(program, check, At(10, 23, 59, 59));
  ASSERT_EQ(program.runs.size(), 1u);
  EXPECT_EQ(program.runs[0], At(10, 14, 30, 0));
  // The next day runs at its set second as usual.
  TickUntil(program, check, At(11, 12, 0, 5));
  ASSERT_EQ(program.runs.size(), 2u);
  EXPECT_EQ(program.runs[1], At(11, 12, 0, 0));
  EXPECT_EQ(program.catchUps, (std::vector<bool>{true, false}));
}

TEST(DailyBackup, CatchesUpAtALateStartButWaitsForTheSetTimeOnAnEarlyOne) {
  {
    FakeProgram late;
    late.now = At(10, 14, 0, 0);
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
    // Leaves the clock at 12:00:00, so the next call ticks in exactly the set second.
    TickUntil(early, check, At(10, 11, 59, 59));
    EXPECT_TRUE(early.runs.empty());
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
  // The clock already stands at 12:10:00, so the first tick after the operation ends starts the
  // run. Waiting has not used up the day's backup.
  program.busy = false;
  TickUntil(program, check, At(10, 12, 30, 0));
  ASSERT_EQ(program.runs.size(), 1u);
  EXPECT_EQ(program.runs[0], At(10, 12, 10, 0));
}

TEST(DailyBackup, TicksInsideTheRunStartNothing) {
  FakeProgram program;
  program.now = At(10, 12, 0, 0);
  DailyBackup check(program);
  int nestedRuns = 0;
  // A run is recorded after it succeeded, so the record is still empty in here, and clock and
  // record alone would call for another run from 12:00:01 to 12:00:10. The check has to know by
  // itself that a run is under way.
  program.duringRun = [&] {
    // The run lasts past the set second; the timer keeps ticking inside it.
    for (int i = 0; i < 10; ++i) {
      ++program.now.second;
      if (check.Tick()) ++nestedRuns;
    }
  };
  EXPECT_TRUE(check.Tick());
  EXPECT_EQ(nestedRuns, 0);
  EXPECT_EQ(program.runs.size(), 1u);
  // The start of the run is what is recorded.
  EXPECT_EQ(program.record, At(10, 12, 0, 0));
  // The clock stands at 12:00:10 by now, but the recorded start at 12:00:00 settles the day.
  EXPECT_FALSE(check.Tick());
}

TEST(DailyBackup, AFailedRunIsNotRepeatedInTheSameProcessButAfterARestart) {
  FakeProgram program;
  program.now = At(10, 12, 0, 0);
  program.record = At(9, 12, 0, 0);
  program.runSucceeds = false;
  {
    DailyBackup check(program);
    // The record still names yesterday after the failure, so what stops a second attempt in this
    // hour is the check object's own memory.
    TickUntil(program, check, At(10, 13, 0, 0));
    EXPECT_EQ(program.runs.size(), 1u);
    EXPECT_EQ(program.record, At(9, 12, 0, 0)) << "a failed run is no successful run";
  }
  program.runSucceeds = true;
  // A new check on the same program plays the restart: the record survives, the memory of the
  // failed attempt does not. The clock was left at 13:00:01, where the second run starts.
  DailyBackup restarted(program);
  TickUntil(program, restarted, At(10, 13, 0, 5));
  EXPECT_EQ(program.runs.size(), 2u);
  EXPECT_EQ(program.record, At(10, 13, 0, 1));
}

TEST(DailyBackup, AnUnwritableRecordDoesNotMakeTheRunRepeat) {
  FakeProgram program;
  program.now = At(10, 11, 59, 59);
  program.recordWritable = false;
  DailyBackup check(program);
  // The record stays empty through eleven hours of ticks, so the check must remember the finished
  // run itself.
  TickUntil(program, check, At(10, 23, 0, 0));
  EXPECT_EQ(program.runs.size(), 1u);
}

TEST(LastAutoRun, IsWrittenSortablyAndReadBackStrictly) {
  const WallClockTime time{2026, 1, 5, 7, 3, 9};
  EXPECT_EQ(FormatLastAutoRun(time), L"2026-01-05 07:03:09");
  EXPECT_EQ(ParseLastAutoRun(L"2026-01-05 07:03:09"), time);
  EXPECT_EQ(ParseLastAutoRun(L"2024-02-29 23:59:59"), (WallClockTime{2024, 2, 29, 23, 59, 59}));
  // Fixed-width fields make text order equal to time order: "09" sorts before "10", where a bare
  // "9" would sort after it.
  EXPECT_LT(FormatLastAutoRun({2026, 9, 30, 23, 0, 0}), FormatLastAutoRun({2026, 10, 1, 0, 0, 0}));
  // Refused are missing or one-digit fields, another separator, values out of range, days the
  // month lacks, a trailing space, and a letter or sign among the digits.
  for (const wchar_t* bad : {L"", L"yesterday", L"2026-01-05", L"2026-01-05 7:03:09", L"2026-01-05T07:03:09",
                             L"2026-13-05 07:03:09", L"2026-02-30 07:03:09", L"2025-02-29 07:03:09",
                             L"2026-01-05 24:00:00", L"2026-01-05 07:60:00", L"2026-01-05 07:03:09 ",
                             L"2026-0a-05 07:03:09", L"-026-01-05 07:03:09"}) {
    EXPECT_FALSE(ParseLastAutoRun(bad).has_value()) << bad;
  }
}

TEST(IsCatchUp, FromAMinuteAfterTheSetTime) {
  const DailyTime set{12, 0, 0};
  // The limit is 60 full seconds: 12:00:59 still counts as on time, 12:01:00 is a catch-up.
  EXPECT_FALSE(IsCatchUp(At(10, 12, 0, 0), set));
  EXPECT_FALSE(IsCatchUp(At(10, 12, 0, 59), set));
  EXPECT_TRUE(IsCatchUp(At(10, 12, 1, 0), set));
  EXPECT_TRUE(IsCatchUp(At(10, 23, 59, 59), set));
}

}  // namespace
}  // namespace brv::schedule
