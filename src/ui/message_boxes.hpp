#pragma once
// The program's message boxes: a plain notice with an OK button, a confirmation (question icon)
// that offers only OK, and a yes/no question. Each is owned by `owner` while that is shown.
#include <windows.h>

#include <string>

namespace brv {

void ShowNotice(HWND owner, const std::wstring& text);
void ShowOkConfirmation(HWND owner, const std::wstring& text);
bool AskYesNo(HWND owner, const std::wstring& text);
// A question whose Yes must be chosen on purpose: Enter, and the daily run's confirmation of
// open boxes, answer No.
bool AskYesNoDefaultNo(HWND owner, const std::wstring& text);

}  // namespace brv
