#pragma once
// Starting a helper program hidden and waiting for it while the windows stay responsive.
#include <string>

namespace brv::registry {

// Starts `program` (a full path) with the already quoted `arguments`, without a console or
// window, and returns when it has ended; the window messages of this thread are handled every
// 50 ms meanwhile. Throws win::WinError when the program cannot be started.
void StartHiddenAndWait(const std::wstring& program, const std::wstring& arguments);

// As above, but a program that cannot be started is reported in a message box and the caller
// goes on; its own check of the expected result decides what the user is told.
void RunAndWait(const std::wstring& program, const std::wstring& arguments);

}  // namespace brv::registry
