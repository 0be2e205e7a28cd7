#pragma once
// The retention rule applied to the catalogue: which catalogued sets it may touch, and their
// removal after a backup that completed and passed its test.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue_ports.hpp"
#include "catalogue/keep_marks.hpp"
#include "catalogue/retention_rule.hpp"

namespace brv {
class SettingsFile;
}

namespace brv::catalogue {

// The rule as stored in section INFOS.
struct RetentionSettings {
  // What this run applies: "keep all" when a value was refused. Absent keys give "keep all"
  // and the default numbers.
  RetentionPolicy policy;
  // The first stored value that is no whole number within its range, as "Keep_Last=0": a
  // hand-edited value is not guessed at, the rule is off until it is mended. Only the mode and
  // the numbers that mode uses are looked at.
  std::optional<std::wstring> refusedSetting;
};

RetentionSettings ReadRetentionPolicy(const SettingsFile& settings);
// Writes the mode and the numbers that mode uses; the other numbers stay as they are stored.
void WriteRetentionPolicy(SettingsFile& settings, const RetentionPolicy& policy);

struct CataloguedSet {
  std::wstring name;
  std::wstring folder;  // as catalogued
  RetentionSet rule;
};

// The time a set's name gives when it is written as this program writes set names
// (DD_MM_YYYY#hh_nn_ss) and names a real date and time; nullopt otherwise.
std::optional<WallClockTime> TimeOfSetName(const std::wstring& name);
// The date of each catalogue entry as the rule takes it: from its name, and none for a name
// that two entries share, since which of them a removal would take cannot be told.
std::vector<std::optional<WallClockTime>> DatesOfEntries(
    const std::vector<std::pair<std::wstring, std::wstring>>& entries);

// Every catalogue entry with what the rule needs to know of it. `marks` are the sets the user
// keeps, `damaged` those a check found damaged, which count as incomplete: they neither go nor
// take a sound set's place. `standardFolder` is the folder the rule may remove sets from;
// `justMade` the name of the set a backup has just written.
std::vector<CataloguedSet> GatherSets(CatalogueStore& store, CatalogueDisk& disk,
                                      const std::set<std::wstring>& marks, const std::set<std::wstring>& damaged,
                                      const std::wstring& standardFolder, const std::wstring& justMade);

struct RemovedSet {
  std::wstring name;
  std::wstring folder;  // without its trailing backslash
  uint64_t bytesFreed = 0;
};

struct RetentionOutcome {
  std::vector<RemovedSet> removed;
  // Set when a stored value was refused: the rule was off and removed nothing.
  std::optional<std::wstring> refusedSetting;
};

// Removes for good what the rule removes, folder and catalogue entry. A folder that stays on
// disk keeps its entry and is not reported. `now` is when the current run began: a set dated
// later is left alone.
RetentionOutcome ApplyRetention(CatalogueStore& store, CatalogueDisk& disk, const RetentionSettings& rule,
                                const std::set<std::wstring>& marks, const std::set<std::wstring>& damaged,
                                const std::wstring& standardFolder, const std::wstring& justMade,
                                const WallClockTime& now);

}  // namespace brv::catalogue
