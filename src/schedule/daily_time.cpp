/*
 * Turns a moment into the fixed 19-character record of the last daily run and reads that record
 * back. Reading checks the layout first, then the digits, then the calendar, and a failure at any
 * stage gives an empty optional. Formatting checks nothing itself.
 */
#include "schedule/daily_time.hpp"

#include <cstdio>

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

}  // namespace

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
