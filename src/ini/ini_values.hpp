#pragma once
// The value forms of the settings file: integers, flags and times of day as text.
#include <optional>
#include <string>
#include <string_view>

namespace brv {

// Decimal, or hexadecimal after "0x" or "$", with an optional sign; nullopt for anything else.
// Hexadecimal fills all 32 bits, so $FFFFFFFF reads as -1.
std::optional<int> ParseIniInteger(std::wstring_view text);

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// "hh:nn:ss" with the given time separator.
std::wstring FormatTimeOfDay(const TimeOfDay& time, wchar_t separator = L':');
// Hours and minutes, optionally seconds, one or two digits each, joined by the separator;
// nullopt when the text is no time of day.
std::optional<TimeOfDay> ParseTimeOfDay(std::wstring_view text, wchar_t separator = L':');

}  // namespace brv
