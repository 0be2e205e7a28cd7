#pragma once
// Moments of the daily backup: the wall-clock time of the computer, the time of day the user
// set, and the records of the schedule as the settings file keeps them.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "common/settings_keys.hpp"
#include "common/wall_clock_time.hpp"

namespace brv::schedule {

// The daily backup's time of day; only hours, minutes and seconds count.
struct DailyTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const DailyTime&, const DailyTime&) = default;
};

// The set time on the day of `now`.
WallClockTime MomentOnDayOf(const WallClockTime& now, const DailyTime& time);
// The same time of day `days` calendar days later (earlier when negative).
WallClockTime AddDays(const WallClockTime& time, int days);
// Wall-clock seconds from a fixed origin: differences are the seconds the clock shows between
// two moments, whatever the time zone did in between.
int64_t WallSeconds(const WallClockTime& time);
// Calendar days from the day of `earlier` to the day of `later`.
int DaysBetween(const WallClockTime& earlier, const WallClockTime& later);
// The latest moment at or before `now` with the set time of day: today's once it has come,
// else yesterday's.
WallClockTime LatestOccurrence(const WallClockTime& now, const DailyTime& time);

// "YYYY-MM-DD hh:nn:ss": the same under every locale, and ordered as text as in time.
std::wstring FormatLastAutoRun(const WallClockTime& time);
// The record read back; empty for anything that is not a valid moment in that form.
std::optional<WallClockTime> ParseLastAutoRun(const std::wstring& text);

// The stored daily time: written "hh:nn:ss", read with the colon or with the locale's time
// separator (files written by earlier versions under that locale).
std::optional<DailyTime> ParseDailyTime(const std::wstring& text, wchar_t localeSeparator);

}  // namespace brv::schedule
