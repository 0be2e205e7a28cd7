#include "common/decimal_number.hpp"

#include <gtest/gtest.h>

namespace brv {
namespace {

TEST(DecimalNumber, DigitsWithinTheRangeAndNothingElse) {
  struct Case {
    const wchar_t* text;
    int low, high;
    std::optional<int> value;
  };
  const Case cases[] = {
      {L"7", 1, 999, 7},
      {L"007", 1, 999, 7},
      {L"999", 1, 999, 999},
      {L"1000", 1, 999, std::nullopt},
      {L"0", 1, 999, std::nullopt},
      {L"0", 0, 59, 0},
      {L"", 0, 59, std::nullopt},
      {L" 5", 0, 59, std::nullopt},
      {L"-5", 0, 59, std::nullopt},
      {L"5x", 0, 59, std::nullopt},
      {L"\u0665", 0, 59, std::nullopt},  // an Arabic-Indic digit is no plain digit
      // More digits than an int holds: refused, not wrapped round into the range.
      {L"99999999999999999999", 0, 100000, std::nullopt},
      {L"000000000000000000001", 1, 100000, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDecimal(c.text, c.low, c.high), c.value) << "[" << testing::PrintToString(std::wstring(c.text)) << "]";
  }
}

}  // namespace
}  // namespace brv
