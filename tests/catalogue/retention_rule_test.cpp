#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/retention_rule.hpp"

using namespace brv;
using namespace brv::catalogue;

namespace {

enum Kind { Own, Damaged, Foreign, Marked, Unavailable, JustMade, Nameless };

// The sources a set holds, one bit each.
constexpr unsigned kMail = 1, kProgram = 2, kUser = 4;

struct Row {
  WallClockTime made;
  Kind kind;
  bool removed;
  unsigned sources = kMail | kProgram;
};

RetentionSet SetOf(const Row& row) {
  RetentionSet set;
  // A name that is no date at all gives none.
  if (row.kind != Nameless) set.made = row.made;
  set.sources = row.sources;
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

TEST(RetentionRule, NeverTheNewestSoundSetTheOneBeforeItNorTheOneJustMade) {
  // The set just made is older than a set of the standard folder (a clock set back): that one
  // is dated after the run and neither counts nor goes. The newest set from before the run
  // stays beside the one just made.
  Check(Newest(1), kNow,
        {
            {{2027, 1, 5, 10, 0, 0}, Own, false},
            {kNow, JustMade, false},
            {{2027, 1, 1, 10, 0, 0}, Own, false},
            {{2026, 12, 20, 10, 0, 0}, Own, true},
            {{2027, 1, 6, 10, 0, 0}, Damaged, false},
        });
  // Numbers that keep none keep the newest all the same.
  Check(Newest(0), kNow, {{{2026, 12, 1, 10, 0, 0}, Own, true}, {{2026, 12, 2, 10, 0, 0}, Own, false}});
  Check(ThinOut(0, 0, 0), kNow, {{{2026, 12, 1, 10, 0, 0}, Own, true}, {{2026, 12, 2, 10, 0, 0}, Own, false}});
  Check(ThinOut(0, 0, 0), kNow,
        {{{2026, 12, 1, 10, 0, 0}, Own, true}, {{2026, 12, 2, 10, 0, 0}, Own, false}, {kNow, JustMade, false}});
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

TEST(RetentionRule, RealDatesAndTimesOnly) {
  struct Case {
    WallClockTime time;
    bool real;
  } const cases[] = {
      {{2025, 2, 28, 23, 59, 59}, true},  {{2025, 2, 29, 10, 0, 0}, false}, {{2024, 2, 29, 10, 0, 0}, true},
      {{2100, 2, 29, 10, 0, 0}, false},   {{2000, 2, 29, 10, 0, 0}, true},  {{2025, 2, 31, 10, 0, 0}, false},
      {{2025, 4, 31, 10, 0, 0}, false},   {{2025, 12, 31, 10, 0, 0}, true}, {{0, 1, 1, 10, 0, 0}, false},
      {{1, 1, 1, 0, 0, 0}, true},         {{2025, 0, 1, 10, 0, 0}, false},  {{2025, 13, 1, 10, 0, 0}, false},
      {{2025, 1, 0, 10, 0, 0}, false},    {{2025, 1, 1, 24, 0, 0}, false},  {{2025, 1, 1, 23, 60, 0}, false},
      {{2025, 1, 1, 23, 0, 60}, false},   {{9999, 12, 31, 23, 59, 59}, true},
  };
  for (const Case& c : cases) {
    const WallClockTime& t = c.time;
    EXPECT_EQ(IsRealTime(t), c.real) << t.day << "." << t.month << "." << t.year << " " << t.hour << ":" << t.minute
                                     << ":" << t.second;
  }
}

TEST(RetentionRule, InvariantsWhateverTheClockAndTheNamesSay) {
  struct Case {
    const char* what;
    RetentionPolicy policy;
    WallClockTime now;  // the start of the run
    std::vector<Row> rows;
  } const cases[] = {
      // The clock runs two years ahead: the set just made is dated far after the others. The
      // newest set from before the run stays whatever the windows say.
      {"clock two years ahead, thin out",
       ThinOut(7, 4, 12),
       {2029, 1, 2, 8, 59, 0},
       {{{2029, 1, 2, 9, 0, 0}, JustMade, false},
        {{2027, 1, 1, 9, 0, 0}, Own, false},
        {{2026, 12, 31, 9, 0, 0}, Own, true},
        {{2026, 12, 1, 9, 0, 0}, Own, true}}},
      {"clock two years ahead, newest 2",
       Newest(2),
       {2029, 1, 2, 8, 59, 0},
       {{{2029, 1, 2, 9, 0, 0}, JustMade, false},
        {{2027, 1, 1, 9, 0, 0}, Own, false},
        {{2026, 12, 31, 9, 0, 0}, Own, true}}},
      // Two years behind: every earlier set is dated after the run and left alone; the set
      // just made counts from its own day.
      {"clock two years behind, thin out",
       ThinOut(7, 4, 12),
       {2025, 1, 2, 8, 59, 0},
       {{{2025, 1, 2, 9, 0, 0}, JustMade, false},
        {{2027, 1, 1, 9, 0, 0}, Own, false},
        {{2026, 12, 31, 9, 0, 0}, Own, false},
        {{2026, 12, 1, 9, 0, 0}, Own, false},
        {{2024, 12, 30, 9, 0, 0}, Own, false},  // in the day window of 2.1.2025
        {{2024, 3, 10, 9, 0, 0}, Own, false},   // newest of March 2024
        {{2024, 3, 1, 9, 0, 0}, Own, true}}},
      {"clock two years behind, newest 1",
       Newest(1),
       {2025, 1, 2, 8, 59, 0},
       {{{2025, 1, 2, 9, 0, 0}, JustMade, false},
        {{2027, 1, 1, 9, 0, 0}, Own, false},
        {{2026, 12, 31, 9, 0, 0}, Own, false},
        {{2024, 12, 30, 9, 0, 0}, Own, false},
        {{2024, 12, 29, 9, 0, 0}, Own, true}}},
      // A pause longer than days, weeks and months together: the set before it stays.
      {"a gap longer than the whole thin-out span",
       ThinOut(7, 4, 12),
       {2027, 1, 2, 8, 59, 0},
       {{{2027, 1, 2, 9, 0, 0}, JustMade, false},
        {{2024, 6, 30, 9, 0, 0}, Own, false},
        {{2024, 6, 29, 9, 0, 0}, Own, true},
        {{2024, 5, 31, 9, 0, 0}, Own, true}}},
      // Thinned out from the newest sound set: a newer set from elsewhere ages nothing.
      {"thin out counts from the newest sound set, not from the clock",
       ThinOut(2, 0, 2),
       {2027, 1, 2, 8, 59, 0},
       {{{2027, 1, 2, 9, 0, 0}, Foreign, false},
        {{2026, 11, 20, 9, 0, 0}, Own, false},  // the newest sound set's day
        {{2026, 11, 19, 9, 0, 0}, Own, false},  // the day before it
        {{2026, 11, 18, 9, 0, 0}, Own, false},  // newest of November after the days
        {{2026, 11, 17, 9, 0, 0}, Own, true},
        {{2026, 10, 31, 9, 0, 0}, Own, false},  // newest of October
        {{2026, 10, 30, 9, 0, 0}, Own, true}}},
      {"names dated after the run, impossible and missing dates neither count nor go",
       Newest(1),
       {2027, 1, 2, 8, 59, 0},
       {{{2027, 1, 2, 9, 0, 0}, JustMade, false},
        {{9999, 12, 31, 23, 59, 59}, Own, false},
        {{2027, 1, 2, 9, 0, 1}, Own, false},
        {{2025, 2, 31, 10, 0, 0}, Own, false},
        {{0, 1, 1, 10, 0, 0}, Own, false},
        {{2026, 12, 1, 24, 0, 0}, Own, false},
        {{}, Nameless, false},
        {{2026, 12, 2, 10, 0, 0}, Own, false},
        {{2026, 12, 1, 10, 0, 0}, Own, true}}},
      // The mail folder's drive is gone: the sets made since hold no mail. They never take the
      // place of the sets that hold it, and are never removed by the rule.
      {"mail-less sets after the mail, newest 1",
       Newest(1),
       {2026, 12, 6, 9, 59, 0},
       {{{2026, 12, 6, 10, 0, 0}, JustMade, false, kProgram},
        {{2026, 12, 5, 10, 0, 0}, Own, false, kProgram},
        {{2026, 12, 4, 10, 0, 0}, Own, false, kProgram},
        {{2026, 12, 3, 10, 0, 0}, Own, false},
        {{2026, 12, 2, 10, 0, 0}, Own, true},
        {{2026, 12, 1, 10, 0, 0}, Own, true}}},
      {"mail-less sets after the mail, newest 2",
       Newest(2),
       {2026, 12, 6, 9, 59, 0},
       {{{2026, 12, 6, 10, 0, 0}, JustMade, false, kProgram},
        {{2026, 12, 5, 10, 0, 0}, Own, false, kProgram},
        {{2026, 12, 4, 10, 0, 0}, Own, false, kProgram},
        {{2026, 12, 3, 10, 0, 0}, Own, false},
        {{2026, 12, 2, 10, 0, 0}, Own, false},
        {{2026, 12, 1, 10, 0, 0}, Own, true}}},
      {"mail-less sets after the mail, thin out from the last set with mail",
       ThinOut(2, 0, 0),
       {2026, 12, 20, 9, 59, 0},
       {{{2026, 12, 20, 10, 0, 0}, JustMade, false, kProgram},
        {{2026, 12, 10, 10, 0, 0}, Own, false, kProgram},
        {{2026, 12, 3, 10, 0, 0}, Own, false},
        {{2026, 12, 2, 10, 0, 0}, Own, false},
        {{2026, 12, 1, 10, 0, 0}, Own, true}}},
      // The user-defined folder joins later and leaves again: the sets with it count, the set
      // made without it after them neither counts nor goes.
      {"a source that joins later, and leaves again",
       Newest(2),
       {2026, 12, 6, 9, 59, 0},
       {{{2026, 12, 6, 10, 0, 0}, JustMade, false, kMail},
        {{2026, 12, 5, 10, 0, 0}, Own, false, kMail | kUser},
        {{2026, 12, 4, 10, 0, 0}, Own, false, kMail | kUser},
        {{2026, 12, 3, 10, 0, 0}, Own, true, kMail},
        {{2026, 12, 2, 10, 0, 0}, Own, true, kMail}}},
      // The newest set before the run is marked: it stays, and the plain one before it goes.
      {"a marked newest set before the run",
       Newest(1),
       {2026, 12, 6, 9, 59, 0},
       {{{2026, 12, 6, 10, 0, 0}, JustMade, false},
        {{2026, 12, 5, 10, 0, 0}, Marked, false},
        {{2026, 12, 4, 10, 0, 0}, Own, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Check(c.policy, c.now, c.rows);
  }
}
