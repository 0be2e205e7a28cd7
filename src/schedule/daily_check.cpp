/*
 * Decides at each timer tick whether the day's backup is owed and runs it through the host. Tick
 * identifies a day's run by its set moment, so changing the set time makes a new one.
 */
#include "schedule/daily_check.hpp"

namespace brv::schedule {

bool DailyRunDue(const WallClockTime& now, const DailyTime& setTime, const std::optional<WallClockTime>& lastRun) {
  const WallClockTime moment = MomentOnDayOf(now, setTime);
  if (now < moment) return false;
  // With 12:00 set and 12:05 now, a record of 12:01 settles the day; 11:00 or 13:00 does not.
  const bool ranSince = lastRun && *lastRun <= now && *lastRun >= moment;
  return !ranSince;
}

bool IsCatchUp(const WallClockTime& now, const DailyTime& setTime) {
  const int nowSeconds = now.hour * 3600 + now.minute * 60 + now.second;
  const int setSeconds = setTime.hour * 3600 + setTime.minute * 60 + setTime.second;
  return nowSeconds - setSeconds >= kCatchUpAfterSeconds;
}

bool DailyBackup::Tick() {
  // The run keeps the windows responsive, so ticks arrive inside it.
  if (running_ || host_.OperationRunning()) return false;
  const WallClockTime now = host_.Now();
  const DailyTime setTime = host_.SetTime();
  if (attempted_ == MomentOnDayOf(now, setTime)) return false;
  if (!DailyRunDue(now, setTime, host_.LastAutoRun())) return false;
  // attempted_ is still unset here, so a later tick can run once the folder appears.
  if (!host_.StandardFolderExists()) {
    if (skipReported_ != MomentOnDayOf(now, setTime)) {
      skipReported_ = MomentOnDayOf(now, setTime);
      host_.ReportSkipped(now, IsCatchUp(now, setTime));
    }
    return false;
  }
  attempted_ = MomentOnDayOf(now, setTime);
  running_ = true;
  bool completed = false;
  try {
    completed = host_.RunUnattendedBackup(IsCatchUp(now, setTime));
  } catch (...) {
    // Left true, it would make later ticks return at the first test.
    running_ = false;
    throw;
  }
  running_ = false;
  // The start counts: a set time moved later during the run still gets its own run.
  if (completed) host_.RecordAutoRun(now);
  return true;
}

}  // namespace brv::schedule
