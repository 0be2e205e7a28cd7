#pragma once
// Removing a backup set's folder tree for good.
#include <string>

namespace brv::catalogue {

// Deletes the folder (given without a trailing backslash) with everything in it, without a
// question and without the recycle bin; the shell's own error display stays on. True when the
// shell reports success.
bool DeleteFolder(const std::wstring& folder);

}  // namespace brv::catalogue
