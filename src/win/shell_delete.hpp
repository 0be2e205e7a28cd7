#pragma once
// Deleting a folder tree through the shell, as Explorer does.
#include <string>

#include "win/win_error.hpp"

namespace brv::win {

enum class Deletion { ForGood, ToRecycleBin };
// Silent, or the shell's own progress window over `owner` while a long deletion runs, so the
// user sees that the program is working.
enum class Progress { Silent, Shown };

// Deletes the folder (given without a trailing backslash) with everything in it, without
// questions. For good, the shell's own error display stays on; into the recycle bin it is
// suppressed, since that only happens inside a backup that already reports its failure.
// Fails with the shell's code when it reports a failure.
WinResult<> ShellDeleteFolder(const std::wstring& folder, Deletion how, Progress progress = Progress::Silent,
                       void* owner = nullptr);

}  // namespace brv::win
