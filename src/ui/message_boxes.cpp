#include "ui/message_boxes.hpp"

namespace brv {

namespace {

// The program's name, the same in every language: a title word would need its translation.
constexpr wchar_t kNoticeTitle[] = L"Brimvault";
constexpr wchar_t kConfirmTitle[] = L"Brimvault";

// A hidden owner would leave the box without a taskbar button, behind other windows.
HWND VisibleOwner(HWND owner) { return owner && ::IsWindowVisible(owner) ? owner : nullptr; }

}  // namespace

void ShowNotice(HWND owner, const std::wstring& text) {
  ::MessageBoxW(VisibleOwner(owner), text.c_str(), kNoticeTitle, MB_OK | MB_SETFOREGROUND);
}

void ShowOkConfirmation(HWND owner, const std::wstring& text) {
  ::MessageBoxW(VisibleOwner(owner), text.c_str(), kConfirmTitle, MB_OK | MB_ICONQUESTION | MB_SETFOREGROUND);
}

bool AskYesNo(HWND owner, const std::wstring& text) {
  return ::MessageBoxW(VisibleOwner(owner), text.c_str(), kConfirmTitle,
                       MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) == IDYES;
}

bool AskYesNoDefaultNo(HWND owner, const std::wstring& text) {
  return ::MessageBoxW(VisibleOwner(owner), text.c_str(), kConfirmTitle,
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND) == IDYES;
}

}  // namespace brv
