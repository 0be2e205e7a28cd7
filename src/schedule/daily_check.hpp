#pragma once
// The daily check: whether the automatic backup is due now, and the run that follows. A day's
// run happens at its set second, or as soon as possible after it when that second passed while
// the computer slept, the program was not running, or another operation held the program.
#include <optional>

#include "schedule/daily_time.hpp"

namespace brv::schedule {

// Whether the day of `now` still owes its run: its set time has come and no successful run has
// started since. A record later than `now` is not trusted (the clock was put back).
bool DailyRunDue(const WallClockTime& now, const DailyTime& setTime, const std::optional<WallClockTime>& lastRun);

// A run that starts this long after its set time makes up for a missed one.
inline constexpr int kCatchUpAfterSeconds = 60;
// Whether a run starting at `now` for the set time of its day is a catch-up run.
bool IsCatchUp(const WallClockTime& now, const DailyTime& setTime);

// What the check needs from the program.
class DailyBackupHost {
 public:
  virtual ~DailyBackupHost() = default;
  virtual WallClockTime Now() = 0;
  // The time of day shown by the settings window.
  virtual DailyTime SetTime() = 0;
  // Whether the standard backup folder exists; without it no day's run starts.
  virtual bool StandardFolderExists() = 0;
  // A backup, restore or other command is under way, or waits for the user in a box or dialog.
  virtual bool OperationRunning() = 0;
  virtual std::optional<WallClockTime> LastAutoRun() = 0;
  virtual void RecordAutoRun(const WallClockTime& started) = 0;
  // The backup as the button starts it, unattended; true when the set was written and
  // catalogued. `catchUp`: it starts late, for a set time that passed without a run.
  virtual bool RunUnattendedBackup(bool catchUp) = 0;
  // The day's run is due but cannot start because the standard folder is missing; told once
  // per set time, while the check goes on waiting for the folder.
  virtual void ReportSkipped(const WallClockTime& now, bool catchUp) = 0;
};

class DailyBackup {
 public:
  explicit DailyBackup(DailyBackupHost& host) : host_(host) {}

  // One tick of the daily timer; true when it ran the backup.
  bool Tick();

 private:
  DailyBackupHost& host_;
  // The day's moment this process last tried: a failed run is not repeated every tick.
  std::optional<WallClockTime> attempted_;
  // The day's moment whose missing standard folder was already told.
  std::optional<WallClockTime> skipReported_;
  bool running_ = false;
};

}  // namespace brv::schedule
