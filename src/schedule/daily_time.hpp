#pragma once
// Moments of the daily backup: the wall-clock time of the computer, the time of day the user
// set, and the record of the last successful daily run as the settings file keeps it.
#include <optional>
#include <string>
#include <tuple>

#include "common/wall_clock_time.hpp"

namespace brv::schedule {

// The daily backup's time of day; only hours, minutes and seconds count.
struct DailyTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The set time on the day of `now`.
WallClockTime MomentOnDayOf(const WallClockTime& now, const DailyTime& time);

// Section and key of the settings file that record the last successful daily run.
inline constexpr wchar_t kLastAutoRunSection[] = L"INFOS";
inline constexpr wchar_t kLastAutoRunKey[] = L"Last_Auto_Run";

// "YYYY-MM-DD hh:nn:ss": the same under every locale, and ordered as text as in time.
std::wstring FormatLastAutoRun(const WallClockTime& time);
// The record read back; empty for anything that is not a valid moment in that form.
std::optional<WallClockTime> ParseLastAutoRun(const std::wstring& text);

}  // namespace brv::schedule
