/*
 * Turns setting texts into integers and times of day, and times back into text. The parsers take
 * the text as it stands, without trimming blanks, and return nullopt instead of a partial result.
 */
#include "ini/ini_values.hpp"

#include <cstdint>
#include <cwchar>

namespace brv {

static int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

std::optional<int> ParseIniInteger(std::wstring_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == L'+' || text.front() == L'-')) {
    negative = text.front() == L'-';
    text.remove_prefix(1);
  }
  bool hex = false;
  if (!text.empty() && text.front() == L'$') {
    hex = true;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
    hex = true;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (wchar_t c : text) {
    int digit = hex ? HexDigit(c) : (c >= L'0' && c <= L'9' ? c - L'0' : -1);
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    // Checking after each digit keeps value within 32 bits before the next multiplication, so the
    // 64-bit arithmetic cannot overflow however long the text is.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  if (hex) {
    auto bits = static_cast<std::uint32_t>(value);
    // Unsigned negation wraps: "-$1" becomes 0xFFFFFFFF and reads as -1.
    if (negative) bits = 0u - bits;
    return static_cast<int>(static_cast<std::int32_t>(bits));
  }
  if (negative) {
    // The negative side reaches one further, so "-2147483648" is accepted; negating in 64 bits
    // keeps that value from overflowing.
    if (value > 0x80000000ull) return std::nullopt;
    return static_cast<int>(-static_cast<std::int64_t>(value));
  }
  if (value > 0x7FFFFFFFull) return std::nullopt;
  return static_cast<int>(value);
}

std::wstring FormatTimeOfDay(const TimeOfDay& time, wchar_t separator) {
  wchar_t buffer[32];
  std::swprintf(buffer, 32, L"%02d%lc%02d%lc%02d", time.hour, static_cast<wint_t>(separator), time.minute,
                static_cast<wint_t>(separator), time.second);
  return buffer;
}

std::optional<TimeOfDay> ParseTimeOfDay(std::wstring_view text, wchar_t separator) {
  int parts[3] = {0, 0, 0};
  int count = 0;
  size_t i = 0;
  while (count < 3) {
    int digits = 0, value = 0;
    // Stops after two digits, so in "123:00" the "3" stands where the separator must be and the
    // text is refused.
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9' && digits < 2) {
      value = value * 10 + (text[i] - L'0');
      ++digits;
      ++i;
    }
    if (digits == 0) return std::nullopt;
    parts[count++] = value;
    if (i == text.size()) break;
    if (text[i] != separator) return std::nullopt;
    ++i;
  }
  // At least hours and minutes are needed: "9:05" gives 9, 5 and 0 seconds, while "12" alone is
  // refused.
  if (i != text.size() || count < 2) return std::nullopt;
  TimeOfDay time{parts[0], parts[1], parts[2]};
  if (time.hour > 23 || time.minute > 59 || time.second > 59) return std::nullopt;
  return time;
}

}  // namespace brv
