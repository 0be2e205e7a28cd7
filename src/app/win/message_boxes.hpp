#pragma once
// The two kinds of message box the main window shows: a plain notice with an OK button, and a
// confirmation box (question icon) that offers only OK.
#include <windows.h>

#include <string>

namespace brv {

void ShowNotice(HWND owner, const std::wstring& text);
void ShowOkConfirmation(HWND owner, const std::wstring& text);

}  // namespace brv
