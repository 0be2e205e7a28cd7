#pragma once
// Moving a failed backup set into the recycle bin, so the user can still look at it.
#include <string>

namespace brv::backup {

// The folder (without a trailing backslash) and everything in it, silently and without
// questions. True when the shell reports success.
bool MoveFolderToRecycleBin(const std::wstring& folder);

}  // namespace brv::backup
