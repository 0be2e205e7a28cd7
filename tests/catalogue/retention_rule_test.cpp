#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/retention_rule.hpp"

using namespace brv;
using namespace brv::catalogue;

namespace {

enum Kind { Own, Damaged, Foreign, Marked, Unavailable, JustMade };

struct Row {
  WallClockTime made;
  Kind kind;
  bool removed;
};

RetentionSet SetOf(const Row& row) {
  RetentionSet set;
  set.made = row.made;
  // Damaged, half and unreachable sets are not complete; a foreign one lies elsewhere.
  set.complete = row.kind != Damaged && row.kind != Unavailable;
  set.own = row.kind != Foreign;
  set.marked = row.kind == Marked;
  set.justMade = row.kind == JustMade;
  return set;
}

void Check(const RetentionPolicy& policy, const WallClockTime& now, const std::vector<Row>& rows) {
  std::vector<RetentionSet> sets;
  for (const Row& row : rows) sets.push_back(SetOf(row));
  const std::vector<bool> removed = SetsToRemove(policy, sets, now);
  ASSERT_EQ(removed.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const WallClockTime& t = rows[i].made;
    EXPECT_EQ(removed[i], rows[i].removed) << "set " << i << ": " << t.day << "." << t.month << "." << t.year << " "
                                           << t.hour << ":" << t.minute;
  }
}

RetentionPolicy Newest(int n) { return {KeepMode::Newest, n, 7, 4, 12}; }
RetentionPolicy ThinOut(int days, int weeks, int months) { return {KeepMode::ThinOut, 10, days, weeks, months}; }

constexpr WallClockTime kNow{2027, 1, 2, 9, 0, 0};  // a Saturday

}  // namespace

TEST(RetentionRule, DayNumbersRunOnAcrossMonthAndYearEnds) {
  EXPECT_EQ(DayNumber(1970, 1, 1), 0);
  EXPECT_EQ(DayNumber(2027, 1, 1) - DayNumber(2026, 12, 31), 1);
  EXPECT_EQ(DayNumber(2024, 3, 1) - DayNumber(2024, 2, 28), 2);  // leap day
  EXPECT_EQ(DayNumber(2100, 3, 1) - DayNumber(2100, 2, 28), 1);  // no leap day
  EXPECT_EQ(DayNumber(2000, 3, 1) - DayNumber(2000, 2, 28), 2);
}

TEST(RetentionRule, KeepAllRemovesNothing) {
  Check({KeepMode::All, 1, 0, 0, 0}, kNow,
        {{{2026, 1, 1, 10, 0, 0}, Own, false}, {{2026, 6, 1, 10, 0, 0}, Own, false}, {kNow, JustMade, false}});
}

TEST(RetentionRule, NewestTwoAcrossTheYearEnd) {
  // Catalogue order is not date order: a set taken up by the search stands at the end.
  Check(Newest(2), kNow,
        {
            {{2027, 1, 1, 23, 59, 59}, Own, false},
            {{2026, 12, 31, 10, 0, 0}, Own, true},
            {{2026, 12, 30, 10, 0, 0}, Marked, false},
            {{2026, 12, 29, 10, 0, 0}, Damaged, false},
            {{2026, 12, 28, 10, 0, 0}, Unavailable, false},
            {{2026, 11, 30, 10, 0, 0}, Own, true},
            {kNow, JustMade, false},
            // Newer than the rest but from elsewhere: neither removed nor counted.
            {{2027, 1, 2, 8, 0, 0}, Foreign, false},
            {{2025, 12, 31, 10, 0, 0}, Own, true},
        });
}

TEST(RetentionRule, NeverTheNewestCompleteSetNorTheOneJustMade) {
  // The set just made is older than a set of the standard folder (a clock set back).
  Check(Newest(1), kNow,
        {
            {{2027, 1, 5, 10, 0, 0}, Own, false},
            {kNow, JustMade, false},
            {{2027, 1, 1, 10, 0, 0}, Own, true},
            {{2027, 1, 6, 10, 0, 0}, Damaged, false},
        });
  // A hand-edited zero keeps one all the same.
  Check(Newest(0), kNow, {{{2026, 12, 1, 10, 0, 0}, Own, true}, {{2026, 12, 2, 10, 0, 0}, Own, false}});
  Check(ThinOut(0, 0, 0), kNow, {{{2026, 12, 1, 10, 0, 0}, Own, true}, {{2026, 12, 2, 10, 0, 0}, Own, false}});
  Check(ThinOut(0, 0, 0), kNow,
        {{{2026, 12, 1, 10, 0, 0}, Own, true}, {{2026, 12, 2, 10, 0, 0}, Own, true}, {kNow, JustMade, false}});
}

TEST(RetentionRule, ThinOutDaysWeeksAndMonthsAcrossMonthAndYearEnds) {
  // Days: 27.12.2026 to 2.1.2027. Weeks (Monday to Sunday): those of 21.12, 14.12, 7.12 and
  // 30.11. Months: November 2026 back to December 2025.
  Check(ThinOut(7, 4, 12), kNow,
        {
            {kNow, JustMade, false},
            {{2027, 1, 1, 0, 0, 1}, Own, false},
            {{2026, 12, 31, 23, 0, 0}, Own, false},
            {{2026, 12, 27, 0, 0, 0}, Own, false},    // first day of the day window
            {{2026, 12, 26, 10, 0, 0}, Own, false},   // newest of the week of 21.12
            {{2026, 12, 26, 9, 0, 0}, Own, true},
            {{2026, 12, 21, 0, 0, 0}, Own, true},
            {{2026, 12, 20, 23, 59, 59}, Own, false}, // Sunday: newest of the week of 14.12
            {{2026, 12, 14, 0, 0, 0}, Own, true},
            {{2026, 12, 13, 8, 0, 0}, Damaged, false},
            {{2026, 12, 12, 8, 0, 0}, Own, false},    // newest of the week of 7.12
            {{2026, 12, 8, 8, 0, 0}, Marked, false},
            {{2026, 12, 7, 8, 0, 0}, Own, true},
            {{2026, 11, 30, 8, 0, 0}, Own, false},    // Monday: the week of 30.11
            {{2026, 11, 29, 23, 0, 0}, Foreign, false},
            {{2026, 11, 29, 8, 0, 0}, Own, false},    // newest of November
            {{2026, 11, 2, 8, 0, 0}, Own, true},
            {{2026, 10, 31, 8, 0, 0}, Own, false},    // newest of October
            {{2026, 10, 1, 8, 0, 0}, Own, true},
            {{2026, 2, 28, 8, 0, 0}, Unavailable, false},
            {{2025, 12, 31, 8, 0, 0}, Own, false},    // December 2025, the twelfth month
            {{2025, 12, 1, 8, 0, 0}, Own, true},
            {{2025, 11, 30, 8, 0, 0}, Own, true},     // beyond the months
        });
}

TEST(RetentionRule, ThinOutWithoutWeeksGoesFromDaysToMonths) {
  // Days 31.12.2026 to 2.1.2027; then the months December 2026 and November 2026.
  Check(ThinOut(3, 0, 2), kNow,
        {
            {{2027, 1, 2, 8, 0, 0}, Own, false},
            {{2026, 12, 31, 0, 0, 0}, Own, false},
            {{2026, 12, 30, 23, 0, 0}, Own, false},
            {{2026, 12, 29, 23, 0, 0}, Own, true},
            {{2026, 11, 15, 8, 0, 0}, Own, false},
            {{2026, 11, 1, 8, 0, 0}, Own, true},
            {{2026, 10, 31, 8, 0, 0}, Own, true},
        });
}
