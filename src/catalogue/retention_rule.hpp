#pragma once
// Which backup sets a retention rule removes: plain values in, a verdict per set out, so the
// same decision serves the removal after a backup and the preview in the list.
#include <optional>
#include <vector>

#include "common/wall_clock_time.hpp"

namespace brv::catalogue {

enum class KeepMode { All = 0, Newest = 1, ThinOut = 2 };

// The values each of the rule's numbers may take, for the stored keys and the dialog alike.
struct KeepRange {
  int low;
  int high;
};
inline constexpr KeepRange kKeepModeRange{0, 2};
// At least one set stays.
inline constexpr KeepRange kKeepLastRange{1, 999};
// Days, weeks and months: a span of none leaves that step out.
inline constexpr KeepRange kKeepSpanRange{0, 999};

struct RetentionPolicy {
  KeepMode mode = KeepMode::All;
  int keepLast = 10;    // Newest: how many of the newest sets stay
  int keepDays = 7;     // ThinOut: every set of the last D days,
  int keepWeeks = 4;    // then the newest of each week for W weeks,
  int keepMonths = 12;  // then the newest of each month for M months
};

struct RetentionSet {
  // From the set's name; nullopt when it names no real date and time, or another entry of the
  // catalogue bears the same name.
  std::optional<WallClockTime> made;
  unsigned sources = 0;     // one bit for each source whose archive the set holds
  bool complete = false;    // all archives and the registry export are there
  bool own = false;         // lies in the standard folder and holds nothing but set files
  bool marked = false;      // the user marked it to keep
  bool justMade = false;    // the set the backup just wrote
};

// A set the rule can place in time: its name gives a real date and time, no later than `now`,
// the start of the current run. A clock that was wrong when a set was made must not give it a
// place among the newest for good. The set just made is dated by its name.
bool Dated(const RetentionSet& set, const WallClockTime& now);

// For each set, whether the rule removes it. The rule counts the sound sets only: dated,
// complete and own, and holding every source that an older sound set holds, so that sets made
// while a source was missing never push out those that hold it. Ages are measured from the
// newest sound set, not from the clock. Only sound, unmarked sets can go, never the one just
// made, never the newest sound set and never the newest sound set made before this run; every
// other set is left alone.
std::vector<bool> SetsToRemove(const RetentionPolicy& policy, const std::vector<RetentionSet>& sets,
                               const WallClockTime& now);

// Days since 1970-01-01 of the calendar date (proleptic Gregorian).
long DayNumber(int year, int month, int day);

// A real calendar date and time of day, to the second, from the year 1 on.
bool IsRealTime(const WallClockTime& t);

}  // namespace brv::catalogue
