#pragma once
// Answers the program's own message boxes and dialogs during an unattended run, and tells
// whether one is open. Windows of other programs are never touched.
#include <windows.h>

namespace brv::schedule {

// The first visible top-level window of this process of the class `className`, in stacking
// order from the top; null when there is none.
HWND FindOwnTopLevelWindow(const wchar_t* className);

// Whether a message box or dialog of this process is showing.
bool OwnDialogOpen();

// Presses Enter in the topmost open message box or dialog of this process, which presses its
// default button. Confirms at most one window per call.
void ConfirmOpenMessageBox();

}  // namespace brv::schedule
