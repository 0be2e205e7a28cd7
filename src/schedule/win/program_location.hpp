#pragma once
// Reads the owner and access list of the program's folder and file for the decision of
// schedule/program_location.hpp.
#include <optional>
#include <string>
#include <vector>

#include "schedule/program_location.hpp"

namespace brv::schedule {

// The owner and access list of a file or folder; nothing when they cannot be read.
std::optional<ObjectSecurity> ReadObjectSecurity(const std::wstring& path);

// The program's folder and the program file, each where users without administrator rights
// could change it or where its access list cannot be read; empty when both are protected.
std::vector<std::wstring> PlacesOpenToOthers(const std::wstring& programPath);

}  // namespace brv::schedule
