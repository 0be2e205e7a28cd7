#pragma once
// The daily check: whether the automatic backup is due now, and the run that follows. A run is
// due when none was made or attempted since the latest occurrence of the set time (today's once
// it has come, else yesterday's) and since the schedule last started counting (switched on,
// time changed, day skipped). So a set time that passed while the computer slept, the program
// was not running, or another operation held the program is made up for as soon as possible.
#include <cstdint>
#include <optional>

#include "schedule/daily_time.hpp"

namespace brv::schedule {

// A record later than `now` by up to this much is taken as made before now: the clock went
// back (the repeated hour at the end of summer time, a correction). Further off, it came from
// a clock that was wrong and is not trusted.
inline constexpr int kFutureRecordToleranceSeconds = 2 * 3600;

// Whether a run is due at `now`. `lastRun`: the last daily run made or attempted;
// `scheduleFrom`: the moment the schedule last started counting.
bool DailyRunDue(const WallClockTime& now, const DailyTime& setTime, const std::optional<WallClockTime>& lastRun,
                 const std::optional<WallClockTime>& scheduleFrom = std::nullopt);

// A run that starts this long after its set time makes up for a missed one.
inline constexpr int kCatchUpAfterSeconds = 60;

// A due run that cannot start for this long is recorded as skipped, with an alert; it still
// runs once it can.
inline constexpr int kMaxWaitSeconds = 30 * 60;
// After an unattended start at log-on a catch-up waits this long, announced, before it runs.
inline constexpr int kLogonDelaySeconds = 60;
// "Later today" asks again after this long.
inline constexpr int kLaterSeconds = 60 * 60;
// A run that would close The Bat! under a logged-on user's eyes is announced this long ahead.
inline constexpr int kCloseNoticeSeconds = 60;

enum class CatchUpAnswer { RunNow, Later, SkipToday, NoAnswer };
enum class SkipReason {
  NoStandardFolder,  // the standard backup folder is missing; the run waits for it
  WaitedTooLong,     // a box or another operation held the run for kMaxWaitSeconds
  NoAnswer,          // the question before a catch-up stayed unanswered for kMaxWaitSeconds; it is
                     // asked again kLaterSeconds later, and no run starts without an answer
  SkippedByUser,     // the user chose to skip the day's catch-up
};

// What the check needs from the program.
class DailyBackupHost {
 public:
  virtual ~DailyBackupHost() = default;
  virtual WallClockTime Now() = 0;
  // Seconds of a steady clock that also counts while the computer sleeps; never goes back.
  virtual int64_t SteadySeconds() = 0;
  // The stored daily time; empty when none can be read, and then no run starts.
  virtual std::optional<DailyTime> SetTime() = 0;
  // Whether the standard backup folder exists; without it no day's run starts.
  virtual bool StandardFolderExists() = 0;
  // A backup, restore or other command is under way, or waits for the user in a box or dialog.
  virtual bool OperationRunning() = 0;
  virtual std::optional<WallClockTime> LastAutoRun() = 0;
  virtual std::optional<WallClockTime> ScheduleFrom() = 0;
  // Records the start of a run made or attempted.
  virtual void RecordAutoRun(const WallClockTime& started) = 0;
  // The schedule counts from `from`: only later occurrences of the set time are due.
  virtual void RecordScheduleFrom(const WallClockTime& from) = 0;
  // The user is at the program: its main window is shown, not by the unattended start.
  virtual bool UserAtProgram() = 0;
  // The program was started unattended, at log-on.
  virtual bool StartedAtLogon() = 0;
  // Asks whether to make up for `missed` now, later today or not today; a question left
  // unanswered for `timeoutSeconds` closes itself with NoAnswer.
  virtual CatchUpAnswer AskCatchUp(const WallClockTime& missed, int timeoutSeconds) = 0;
  // A notification that the catch-up for `missed` begins, in `inSeconds` seconds (0: now).
  virtual void AnnounceCatchUp(const WallClockTime& missed, int inSeconds) = 0;
  // The Bat! is running: the run would close it.
  virtual bool MailClientRunning() = 0;
  // Someone is logged on who sees the program's notifications.
  virtual bool SomeoneToTell() = 0;
  // A notification that the run closes The Bat! in `inSeconds`, counting down, with "Later"
  // (an hour) and "Skip today"; unanswered, it closes itself then with NoAnswer.
  virtual CatchUpAnswer AnnounceClose(int inSeconds) = 0;
  // The backup as the button starts it, unattended; true when the set was written and
  // catalogued. `catchUp`: it starts late, for a set time that passed without a run.
  virtual bool RunUnattendedBackup(bool catchUp) = 0;
  // The day's run is due but does not start, for `reason`; told once per set time and reason.
  virtual void ReportSkipped(const WallClockTime& now, bool catchUp, SkipReason reason) = 0;
};

class DailyBackup {
 public:
  explicit DailyBackup(DailyBackupHost& host) : host_(host), started_(host.SteadySeconds()) {}

  // One tick of the daily timer; true when it ran the backup.
  bool Tick();

 private:
  // What this process knows of the run due for one occurrence of the set time.
  struct Pending {
    WallClockTime occurrence;
    std::optional<int64_t> waitingSince;   // held by a box or operation since
    std::optional<int64_t> postponedUntil;  // "later today"
    bool waitReported = false;
    bool folderReported = false;
    bool noAnswerReported = false;
    bool announced = false;
  };
  struct SeenTick {
    WallClockTime wall;
    int64_t steady = 0;
  };
  // Whether a run starting now for `occurrence` is late: the clock passed the set time longer
  // ago than a minute, and not between this tick and the one before (a clock put forward, or
  // the hour skipped at the start of summer time, is passing the time, not missing it).
  static bool IsLate(const WallClockTime& now, const WallClockTime& occurrence, int64_t steady,
                     const std::optional<SeenTick>& before);
  // Asks the user at the program; false when the run does not start now.
  bool AskFirst(Pending& pending, const WallClockTime& occurrence);
  // Tells the user that The Bat! is about to close; false when the run does not start now.
  bool AnnounceClose(Pending& pending, bool late);
  // The user's "later" and "skip today", to the catch-up question or to the close notice alike.
  void Postpone(Pending& pending);
  void SkipToday(bool catchUp);
  bool StillDue();

  DailyBackupHost& host_;
  int64_t started_;
  // The occurrence this process last tried: a failed run is not repeated every tick.
  std::optional<WallClockTime> attempted_;
  std::optional<Pending> pending_;
  std::optional<SeenTick> previous_;
  bool busy_ = false;  // running, or asking
};

}  // namespace brv::schedule
