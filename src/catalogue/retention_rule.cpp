#include "catalogue/retention_rule.hpp"

#include <algorithm>

namespace brv::catalogue {

long DayNumber(int year, int month, int day) {
  // Counting years from March puts the leap day at the end of the year.
  const long y = year - (month <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yearOfEra = y - era * 400;
  const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

namespace {

long DayOf(const WallClockTime& t) { return DayNumber(t.year, t.month, t.day); }
// Weeks begin on Monday; 1970-01-01 was a Thursday.
long WeekOf(long day) { return (day + 3 >= 0 ? day + 3 : day - 3) / 7; }
long MonthOf(const WallClockTime& t) { return static_cast<long>(t.year) * 12 + (t.month - 1); }
long MonthOfDay(long day) {
  // Back from a day number to its month: the civil date of it.
  const long z = day + 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long dayOfEra = z - era * 146097;
  const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long mp = (5 * dayOfYear + 2) / 153;
  const long month = mp < 10 ? mp + 3 : mp - 9;
  const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return year * 12 + (month - 1);
}

// Newest first; the set just made before any other of the same second.
bool Newer(const RetentionSet& a, const RetentionSet& b) {
  if (*a.made != *b.made) return *a.made > *b.made;
  return a.justMade && !b.justMade;
}

// The sound sets, newest first.
std::vector<size_t> Ranked(const std::vector<RetentionSet>& sets, const WallClockTime& now) {
  std::vector<size_t> candidates;
  for (size_t i = 0; i < sets.size(); ++i)
    if (Dated(sets[i], now) && sets[i].complete && sets[i].own) candidates.push_back(i);
  std::stable_sort(candidates.begin(), candidates.end(), [&](size_t a, size_t b) { return Newer(sets[a], sets[b]); });
  // From the oldest on: a set without a source that an older sound set holds was made while
  // that source was missing, and neither counts nor goes.
  std::vector<bool> sound(candidates.size(), false);
  unsigned held = 0;
  for (size_t k = candidates.size(); k-- > 0;) {
    const unsigned sources = sets[candidates[k]].sources;
    if ((sources & held) != held) continue;
    sound[k] = true;
    held |= sources;
  }
  std::vector<size_t> ranked;
  for (size_t k = 0; k < candidates.size(); ++k)
    if (sound[k]) ranked.push_back(candidates[k]);
  return ranked;
}

void KeepThinnedOut(const RetentionPolicy& policy, const std::vector<RetentionSet>& sets,
                    const std::vector<size_t>& ranked, const WallClockTime& newest, std::vector<bool>& keep) {
  const long today = DayOf(newest);
  // The day window holds the newest set's day and the D-1 days before it; the weeks follow
  // before it, the months before the weeks.
  const long firstKeptDay = today - std::max(policy.keepDays, 0) + 1;
  const long lastWeek = WeekOf(firstKeptDay - 1);
  const long firstWeek = lastWeek - std::max(policy.keepWeeks, 0) + 1;
  const long weeksBegin = policy.keepWeeks > 0 ? std::min(firstKeptDay, firstWeek * 7 - 3)  // its Monday
                                               : firstKeptDay;
  const long lastMonth = MonthOfDay(weeksBegin - 1);
  const long firstMonth = lastMonth - std::max(policy.keepMonths, 0) + 1;
  long weekTaken = lastWeek + 1, monthTaken = lastMonth + 1;
  // Newest first: the first set met in a week or month is that week's or month's newest.
  for (size_t i : ranked) {
    const long day = DayOf(*sets[i].made);
    if (day >= firstKeptDay) {
      keep[i] = true;
    } else if (day >= weeksBegin) {
      const long week = WeekOf(day);
      if (week >= firstWeek && week < weekTaken) {
        keep[i] = true;
        weekTaken = week;
      }
    } else {
      const long month = MonthOf(*sets[i].made);
      if (month >= firstMonth && month < monthTaken) {
        keep[i] = true;
        monthTaken = month;
      }
    }
  }
}

}  // namespace

bool IsRealTime(const WallClockTime& t) {
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1) return false;
  static constexpr int kDaysOfMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leapYear = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  const int days = t.month == 2 && leapYear ? 29 : kDaysOfMonth[t.month - 1];
  return t.day <= days && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
         t.second <= 59;
}

bool Dated(const RetentionSet& set, const WallClockTime& now) {
  return set.made && IsRealTime(*set.made) && (set.justMade || *set.made <= now);
}

std::vector<bool> SetsToRemove(const RetentionPolicy& policy, const std::vector<RetentionSet>& sets,
                               const WallClockTime& now) {
  std::vector<bool> remove(sets.size(), false);
  if (policy.mode != KeepMode::Newest && policy.mode != KeepMode::ThinOut) return remove;
  const std::vector<size_t> ranked = Ranked(sets, now);
  if (ranked.empty()) return remove;
  std::vector<bool> keep(sets.size(), false);
  // Whatever the numbers say, the newest sound set stays, and so does the newest one made
  // before this run: should the set just made turn out bad, the one before it is still there.
  keep[ranked.front()] = true;
  for (size_t i : ranked)
    if (!sets[i].justMade) {
      keep[i] = true;
      break;
    }
  if (policy.mode == KeepMode::Newest) {
    const size_t count = static_cast<size_t>(std::max(policy.keepLast, 1));
    for (size_t rank = 0; rank < ranked.size() && rank < count; ++rank) keep[ranked[rank]] = true;
  } else {
    // Ages count from the newest sound set, not from the clock: sets made while a source was
    // missing, or into another folder, do not age the sound ones out.
    KeepThinnedOut(policy, sets, ranked, *sets[ranked.front()].made, keep);
  }
  for (size_t i : ranked) remove[i] = !keep[i] && !sets[i].marked && !sets[i].justMade;
  return remove;
}

}  // namespace brv::catalogue
