#pragma once
// Local wall-clock time to the second, as a set's name, the daily schedule and the run history
// all count it.
#include <compare>

namespace brv {

struct WallClockTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend auto operator<=>(const WallClockTime&, const WallClockTime&) = default;
};

}  // namespace brv
