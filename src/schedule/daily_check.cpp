#include "schedule/daily_check.hpp"

namespace brv::schedule {

namespace {

// The last tick of the steady clock counted as the tick before: a longer gap is a sleep.
constexpr int64_t kTickGapSeconds = 5;

// A record as it counts at `now`: one a little later than now was made before now.
std::optional<WallClockTime> Trusted(const std::optional<WallClockTime>& record, const WallClockTime& now) {
  if (!record) return std::nullopt;
  if (*record <= now) return record;
  if (WallSeconds(*record) - WallSeconds(now) <= kFutureRecordToleranceSeconds) return now;
  return std::nullopt;
}

// Sets the busy flag for a call that may re-enter the check through its message loop.
class BusyFor {
 public:
  explicit BusyFor(bool& flag) : flag_(flag) { flag_ = true; }
  ~BusyFor() { flag_ = false; }
  BusyFor(const BusyFor&) = delete;
  BusyFor& operator=(const BusyFor&) = delete;

 private:
  bool& flag_;
};

}  // namespace

bool DailyRunDue(const WallClockTime& now, const DailyTime& setTime, const std::optional<WallClockTime>& lastRun,
                 const std::optional<WallClockTime>& scheduleFrom) {
  const WallClockTime occurrence = LatestOccurrence(now, setTime);
  for (const auto& record : {Trusted(lastRun, now), Trusted(scheduleFrom, now)}) {
    if (record && *record >= occurrence) return false;
  }
  return true;
}

bool DailyBackup::IsLate(const WallClockTime& now, const WallClockTime& occurrence, int64_t steady,
                         const std::optional<SeenTick>& before) {
  if (WallSeconds(now) - WallSeconds(occurrence) < kCatchUpAfterSeconds) return false;
  const bool passedSinceLastTick = before && before->wall < occurrence && steady - before->steady <= kTickGapSeconds;
  return !passedSinceLastTick;
}

bool DailyBackup::StillDue() {
  const WallClockTime now = host_.Now();
  const std::optional<DailyTime> setTime = host_.SetTime();
  return setTime && DailyRunDue(now, *setTime, host_.LastAutoRun(), host_.ScheduleFrom()) &&
         LatestOccurrence(now, *setTime) == pending_->occurrence && !host_.OperationRunning() &&
         host_.StandardFolderExists();
}

bool DailyBackup::AskFirst(Pending& pending, const WallClockTime& occurrence) {
  CatchUpAnswer answer;
  {
    BusyFor asking(busy_);
    answer = host_.AskCatchUp(occurrence, kMaxWaitSeconds);
  }
  switch (answer) {
    case CatchUpAnswer::RunNow: break;
    case CatchUpAnswer::Later:
      Postpone(pending);
      return false;
    case CatchUpAnswer::SkipToday:
      SkipToday(true);
      return false;
    case CatchUpAnswer::NoAnswer:
      // Nothing closes The Bat! or writes a set that the user at the window did not choose: told
      // once, and asked again later.
      if (!pending.noAnswerReported) {
        pending.noAnswerReported = true;
        host_.ReportSkipped(host_.Now(), true, SkipReason::NoAnswer);
      }
      Postpone(pending);
      return false;
  }
  // The settings may have changed while the question was open.
  return StillDue();
}

bool DailyBackup::AnnounceClose(Pending& pending, bool late) {
  CatchUpAnswer answer;
  {
    BusyFor asking(busy_);
    answer = host_.AnnounceClose(kCloseNoticeSeconds);
  }
  switch (answer) {
    case CatchUpAnswer::RunNow:
    case CatchUpAnswer::NoAnswer:
      break;
    case CatchUpAnswer::Later:
      Postpone(pending);
      return false;
    case CatchUpAnswer::SkipToday:
      SkipToday(late);
      return false;
  }
  return StillDue();
}

void DailyBackup::Postpone(Pending& pending) { pending.postponedUntil = host_.SteadySeconds() + kLaterSeconds; }

void DailyBackup::SkipToday(bool catchUp) {
  const WallClockTime now = host_.Now();
  host_.RecordScheduleFrom(now);
  host_.ReportSkipped(now, catchUp, SkipReason::SkippedByUser);
}

bool DailyBackup::Tick() {
  // The run and the question keep the windows responsive, so ticks arrive inside them.
  if (busy_) return false;
  const WallClockTime now = host_.Now();
  const int64_t steady = host_.SteadySeconds();
  const std::optional<SeenTick> before = previous_;
  previous_ = SeenTick{now, steady};
  const std::optional<DailyTime> setTime = host_.SetTime();
  if (!setTime) return false;
  const WallClockTime occurrence = LatestOccurrence(now, *setTime);
  if (attempted_ == occurrence) return false;
  if (!DailyRunDue(now, *setTime, host_.LastAutoRun(), host_.ScheduleFrom())) {
    pending_.reset();
    return false;
  }
  if (!pending_ || pending_->occurrence != occurrence) pending_ = Pending{occurrence, std::nullopt, std::nullopt};
  Pending& pending = *pending_;
  const bool late = IsLate(now, occurrence, steady, before);

  if (host_.OperationRunning()) {
    if (!pending.waitingSince) {
      pending.waitingSince = steady;
    } else if (!pending.waitReported && steady - *pending.waitingSince >= kMaxWaitSeconds) {
      pending.waitReported = true;
      host_.ReportSkipped(now, late, SkipReason::WaitedTooLong);
    }
    return false;
  }
  pending.waitingSince.reset();
  if (!host_.StandardFolderExists()) {
    if (!pending.folderReported) {
      pending.folderReported = true;
      host_.ReportSkipped(now, late, SkipReason::NoStandardFolder);
    }
    return false;
  }
  if (pending.postponedUntil && steady < *pending.postponedUntil) return false;
  bool agreed = false;  // the user at the program chose to run it now
  if (late) {
    if (host_.UserAtProgram()) {
      if (!AskFirst(pending, occurrence)) return false;
      agreed = true;
    } else if (host_.StartedAtLogon() && steady - started_ < kLogonDelaySeconds) {
      if (!pending.announced) {
        pending.announced = true;
        host_.AnnounceCatchUp(occurrence, static_cast<int>(kLogonDelaySeconds - (steady - started_)));
      }
      return false;
    } else if (!pending.announced) {
      pending.announced = true;
      host_.AnnounceCatchUp(occurrence, 0);
    }
  }
  // Closing The Bat! under the user's eyes without a word could cost an unsaved draft.
  if (!agreed && host_.MailClientRunning() && host_.SomeoneToTell() && !AnnounceClose(pending, late)) return false;
  const WallClockTime start = host_.Now();
  attempted_ = occurrence;
  BusyFor running(busy_);
  // The start counts, whatever the outcome: a failed run is not repeated until the next set
  // time, and a set time moved later during the run still gets its own run.
  host_.RecordAutoRun(start);
  host_.RunUnattendedBackup(late);
  return true;
}

}  // namespace brv::schedule
