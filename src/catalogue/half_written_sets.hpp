#pragma once
// Set folders that a run left half-written in the standard folder: a run killed before its
// end writes neither the description nor the catalogue entry, so the list would never see
// them and they would take up the backup disk for good.
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue_ports.hpp"

namespace brv::catalogue {

struct HalfWrittenSet {
  std::wstring name;
  std::wstring folder;  // with its trailing backslash
};

// A name as this program gives a set: DD_MM_YYYY#hh_nn_ss, two digits each but four for the
// year, with a real date and time.
bool IsSetName(const std::wstring& name);

// The folders directly in `standardFolder` that are named as a set, hold an archive or the
// registry export of one and nothing else, have no description and are not in `catalogued`
// (name, folder), in the order the folder lists them.
std::vector<HalfWrittenSet> FindHalfWrittenSets(CatalogueDisk& disk, const std::wstring& standardFolder,
                                                const std::vector<std::pair<std::wstring, std::wstring>>& catalogued);

}  // namespace brv::catalogue
