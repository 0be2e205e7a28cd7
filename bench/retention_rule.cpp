// The retention rule's decision over a catalogue of 1,000 sets, one a day for almost three
// years, with a damaged, a foreign and a marked set every few dozen.
#include <chrono>
#include <cstdio>
#include <vector>

#include "catalogue/retention_rule.hpp"

using namespace brv;
using namespace brv::catalogue;

int main() {
  constexpr int kSets = 1000;
  std::vector<RetentionSet> sets;
  int year = 2024, month = 3, day = 1;
  // February stands here with 28 days; the leap day is added where the day is advanced.
  const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int i = 0; i < kSets; ++i) {
    RetentionSet set;
    set.made = WallClockTime{year, month, day, 3, 0, 0};
    set.sources = 1;
    // The three divisors share no factor, so the flags fall in changing combinations. Set 0 is
    // divisible by each of them and is incomplete, foreign and marked at once.
    set.complete = i % 37 != 0;
    set.own = i % 41 != 0;
    set.marked = i % 53 == 0;
    set.justMade = i == kSets - 1;
    sets.push_back(set);
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    // The length is looked up for the month before it advances: after 28 February 2025 the day
    // becomes 29, which is more than 28, so the next set is made on 1 March.
    if (++day > lengths[month - 1] + (month == 2 && leap ? 1 : 0)) {
      day = 1;
      if (++month > 12) month = 1, ++year;
    }
  }
  // The newest set's own time serves as the present, so the decision does not depend on the day
  // the bench is run.
  const WallClockTime now = *sets.back().made;
  const RetentionPolicy policies[] = {{KeepMode::Newest, 30, 7, 4, 12}, {KeepMode::ThinOut, 10, 7, 4, 12}};
  for (const RetentionPolicy& policy : policies) {
    const auto start = std::chrono::steady_clock::now();
    size_t removed = 0;
    constexpr int kRounds = 100;
    // Every round decides over the same unchanged sets, so the sum divided by the rounds is the
    // count of a single decision: 90,000 over 100 rounds would mean 900 sets.
    for (int round = 0; round < kRounds; ++round)
      for (bool r : SetsToRemove(policy, sets, now)) removed += r;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kRounds;
    std::printf("%s: %d sets, %zu removed, %.3f ms per decision\n",
                policy.mode == KeepMode::Newest ? "newest 30" : "thin out 7/4/12", kSets, removed / kRounds, ms);
  }
  return 0;
}
