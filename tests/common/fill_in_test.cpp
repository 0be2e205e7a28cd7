#include "common/fill_in.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/codepage.hpp"

namespace brv {
namespace {

TEST(FillIn, NumberedAndOrderedMarkersTakeTheirValuesOnce) {
  struct Case {
    const wchar_t* text;
    std::vector<std::wstring> values;
    const wchar_t* filled;
  } const cases[] = {
      // Each language orders numbered values its own way.
      {L"%1 lies inside %2", {L"D:\\B", L"D:\\"}, L"D:\\B lies inside D:\\"},
      {L"for \"%1\" from %2 to %3", {L"N", L"1", L"999"}, L"for \"N\" from 1 to 999"},
      {L"from %2 to %3 for \"%1\"", {L"N", L"1", L"999"}, L"from 1 to 999 for \"N\""},
      {L"%1 and %1 again", {L"x"}, L"x and x again"},
      // Older texts take their values in order, "%d" as "%s".
      {L"%s: cannot be opened (%s).", {L"Mail", L"damaged"}, L"Mail: cannot be opened (damaged)."},
      {L"size = %d, count = %d", {L"10", L"2"}, L"size = 10, count = 2"},
      // A value is never read for markers itself: a folder may be named "%2".
      {L"%1 into %2", {L"C:\\%2", L"D:\\"}, L"C:\\%2 into D:\\"},
      {L"%s and %s", {L"%s", L"b"}, L"%s and b"},
      // A marker without a value stays as written; values without a marker are left out.
      {L"%1 of %3", {L"a", L"b"}, L"a of %3"},
      {L"%s, %s", {L"a"}, L"a, %s"},
      {L"no markers", {L"a"}, L"no markers"},
      {L"100% sure, %", {L"a"}, L"100% sure, %"},
      // One digit only: "%10" is the first value and a zero.
      {L"%10", {L"a"}, L"a0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    EXPECT_EQ(FillIn(c.text, c.values), c.filled);
  }
}

}  // namespace
}  // namespace brv
