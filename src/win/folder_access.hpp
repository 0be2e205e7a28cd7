#pragma once
// Who may write into the folders the elevated program fills: its own working folders are open to
// administrators and the system only, and what it moves out of them into the user's folders
// takes the access of its new place again.
#include <windows.h>

#include <string>

#include "win/win_error.hpp"

namespace brv::win {

// Full control for administrators and the system, inherited by everything inside, and nothing
// for anyone else: an unelevated process of the same user cannot add a name to the folder.
inline constexpr wchar_t kPrivateFolderAccess[] = L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)";

// Creates the folder itself (not its parents) so that only administrators and the system can
// change anything in it, inherited by all it will hold. Fails with ERROR_ALREADY_EXISTS when
// the name is taken, by a link as well, and with the system's reason when it cannot be made.
WinResult<> CreatePrivateFolder(const std::wstring& folder);

// Gives a file or folder tree that was moved out of a private folder the access of its new
// place: inherited from its parent, plus the explicit entries of `like` (the content it
// replaces; empty for none), protected from inheritance when `like` was.
WinResult<> TakeAccessOfPlace(const std::wstring& path, const std::wstring& like);

// Adds modify rights (read, write, run, delete) on `path` and all it holds for the user of the
// desktop, whose programs run without administrator rights; this process's user when no desktop
// shell runs. The entries the path inherits stay. True on success.
bool LetDesktopUserModify(const std::wstring& path);

}  // namespace brv::win
