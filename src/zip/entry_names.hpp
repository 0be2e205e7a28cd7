#pragma once
// Which stored names the engine writes out when extracting.
#include <string>

namespace brv::zip {

// A name that stays below the base folder: no drive, root, server, "..", or component that
// Windows would shorten to ".." or to nothing, and at least one component.
bool IsAcceptableEntryName(const std::wstring& name);

}  // namespace brv::zip
