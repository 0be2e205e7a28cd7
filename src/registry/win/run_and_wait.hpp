#pragma once
// Starting a helper program hidden and waiting for it while the windows stay responsive.
#include <windows.h>

#include <optional>
#include <string>

namespace brv::registry {

// How long the registry tool may take; a branch of any real size is exported in seconds.
inline constexpr DWORD kToolTimeLimitMs = 120000;

// Starts `program` (a full path) with the already quoted `arguments`, without a console or
// window, and waits at most `limitMs` for it while the window messages of this thread are
// handled every 50 ms. Its exit code; nothing when it ran over the limit, in which case it has
// been ended. Throws win::WinError when the program cannot be started.
std::optional<DWORD> StartHiddenAndWait(const std::wstring& program, const std::wstring& arguments,
                                        DWORD limitMs = kToolTimeLimitMs);

// As above, but a program that cannot be started is reported in a message box and gives
// nothing, like one that ran over its limit.
std::optional<DWORD> RunAndWait(const std::wstring& program, const std::wstring& arguments);

}  // namespace brv::registry
