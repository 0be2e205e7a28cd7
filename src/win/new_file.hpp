#pragma once
// Files the elevated program writes in folders that other processes of the user can write to
// as well (TEMP, the program's folder). Another process could put a link or a hard link at the
// name beforehand and so redirect the write; these functions never write through such a name.
#include <string>

#include "win/unique_handle.hpp"
#include "win/win_error.hpp"

namespace brv::win {

// Removes whatever has the name itself: a file, also a read-only one, or a link, but never what
// a link points to. Succeeds when nothing has the name afterwards, also when nothing had it.
WinResult<> RemoveNameNotFollowing(const std::wstring& path);

// A new file for writing, created only if nothing has the name, not even a link; fails with
// ERROR_FILE_EXISTS when something has it.
WinResult<UniqueFileHandle> CreateNewFile(const std::wstring& path);

// Removes what has the name and creates the file anew; tries a few times when another process
// puts something back at the name in between. Fails with the last attempt's reason.
WinResult<UniqueFileHandle> ReplaceWithNewFile(const std::wstring& path);

}  // namespace brv::win
