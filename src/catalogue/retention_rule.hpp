#pragma once
// Which backup sets a retention rule removes: plain values in, a verdict per set out, so the
// same decision serves the removal after a backup and the preview in the list.
#include <vector>

#include "common/wall_clock_time.hpp"

namespace brv::catalogue {

enum class KeepMode { All = 0, Newest = 1, ThinOut = 2 };

struct RetentionPolicy {
  KeepMode mode = KeepMode::All;
  int keepLast = 10;    // Newest: how many of the newest sets stay
  int keepDays = 7;     // ThinOut: every set of the last D days,
  int keepWeeks = 4;    // then the newest of each week for W weeks,
  int keepMonths = 12;  // then the newest of each month for M months
};

struct RetentionSet {
  WallClockTime made;       // from the set's name
  bool complete = false;    // all archives and the registry export are there
  bool own = false;         // lies in the standard folder and holds nothing but set files
  bool marked = false;      // the user marked it to keep
  bool justMade = false;    // the set the backup just wrote
};

// For each set, whether the rule removes it. Only own, complete, unmarked sets can go, never the
// one just made and never the newest complete set. The rule counts and groups the own complete
// sets only: a foreign, damaged or unreachable set neither goes nor takes another's place.
std::vector<bool> SetsToRemove(const RetentionPolicy& policy, const std::vector<RetentionSet>& sets,
                               const WallClockTime& now);

// Days since 1970-01-01 of the calendar date (proleptic Gregorian).
long DayNumber(int year, int month, int day);

}  // namespace brv::catalogue
