#pragma once
// The retention rule applied to the catalogue: which catalogued sets it may touch, and their
// removal after a backup that completed and passed its test.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue_ports.hpp"
#include "catalogue/keep_marks.hpp"
#include "catalogue/retention_rule.hpp"

namespace brv {
class SettingsFile;
}

namespace brv::catalogue {

// From section INFOS; absent or unreadable keys give "keep all" and the defaults.
RetentionPolicy ReadRetentionPolicy(const SettingsFile& settings);
// Writes the mode and the numbers that mode uses; the other numbers stay as they are stored.
void WriteRetentionPolicy(SettingsFile& settings, const RetentionPolicy& policy);

struct CataloguedSet {
  std::wstring name;
  std::wstring folder;  // as catalogued
  RetentionSet rule;
};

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

// Removes for good what the rule removes, folder and catalogue entry. A folder that stays on
// disk keeps its entry and is not reported.
std::vector<RemovedSet> ApplyRetention(CatalogueStore& store, CatalogueDisk& disk, const RetentionPolicy& policy,
                                       const std::set<std::wstring>& marks, const std::set<std::wstring>& damaged,
                                       const std::wstring& standardFolder, const std::wstring& justMade,
                                       const WallClockTime& now);

}  // namespace brv::catalogue
