#include "schedule/daily_time.hpp"

#include <cstdio>

#include "ini/ini_values.hpp"

namespace brv::schedule {

namespace {

// 1900 divides by 100 but not by 400, so it is no leap year; 2000 is one.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table, so it must be 1 to 12; IsValid tests that before its && chain
// reaches this call.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValid(const WallClockTime& t) {
  return t.year >= 1601 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
         t.second >= 0 && t.second <= 59;
}

// Reads exactly `width` decimal digits at `pos`.
std::optional<int> Digits(const std::wstring& text, size_t pos, size_t width) {
  int value = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
    value = value * 10 + (text[i] - L'0');
  }
  return value;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
int64_t DaysFromCivil(int year, int month, int day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yoe = year - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

}  // namespace

WallClockTime AddDays(const WallClockTime& time, int days) {
  WallClockTime moved = time;
  CivilFromDays(DaysFromCivil(time.year, time.month, time.day) + days, moved.year, moved.month, moved.day);
  return moved;
}

int64_t WallSeconds(const WallClockTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

int DaysBetween(const WallClockTime& earlier, const WallClockTime& later) {
  return static_cast<int>(DaysFromCivil(later.year, later.month, later.day) -
                          DaysFromCivil(earlier.year, earlier.month, earlier.day));
}

WallClockTime LatestOccurrence(const WallClockTime& now, const DailyTime& time) {
  const WallClockTime today = MomentOnDayOf(now, time);
  return today <= now ? today : AddDays(today, -1);
}

std::optional<DailyTime> ParseDailyTime(const std::wstring& text, wchar_t localeSeparator) {
  std::optional<TimeOfDay> time = ParseTimeOfDay(text, L':');
  if (!time && localeSeparator != L':') time = ParseTimeOfDay(text, localeSeparator);
  if (!time) return std::nullopt;
  return DailyTime{time->hour, time->minute, time->second};
}

WallClockTime MomentOnDayOf(const WallClockTime& now, const DailyTime& time) {
  return {now.year, now.month, now.day, time.hour, time.minute, time.second};
}

std::wstring FormatLastAutoRun(const WallClockTime& t) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

std::optional<WallClockTime> ParseLastAutoRun(const std::wstring& text) {
  // Fixed positions: YYYY-MM-DD hh:nn:ss
  if (text.size() != 19 || text[4] != L'-' || text[7] != L'-' || text[10] != L' ' || text[13] != L':' ||
      text[16] != L':') {
    return std::nullopt;
  }
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  WallClockTime time{*year, *month, *day, *hour, *minute, *second};
  // Digits alone prove no date: 2023-02-29 passes the layout and digit checks and is turned down
  // here, because that February has 28 days.
  if (!IsValid(time)) return std::nullopt;
  return time;
}

}  // namespace brv::schedule
