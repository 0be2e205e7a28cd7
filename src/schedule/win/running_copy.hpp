#pragma once
// A second start of the program while a copy runs: instead of ending silently, it brings the
// running copy's main window forward, which may be hidden in the notification area.
#include <windows.h>

namespace brv::schedule {

// The message a later start sends to every top-level window; the running copy's main window
// answers it by showing itself.
UINT ShowRunningCopyMessage();

// Asks the running copy to show its main window, and lets it take the foreground.
void AskRunningCopyToShow();

}  // namespace brv::schedule
