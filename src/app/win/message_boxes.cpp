#include "app/win/message_boxes.hpp"

namespace brv {

namespace {

// A hidden owner would leave the box without a taskbar button, behind other windows.
HWND VisibleOwner(HWND owner) { return owner && ::IsWindowVisible(owner) ? owner : nullptr; }

}  // namespace

void ShowNotice(HWND owner, const std::wstring& text) {
  ::MessageBoxW(VisibleOwner(owner), text.c_str(), L"Brimvault", MB_OK | MB_SETFOREGROUND);
}

void ShowOkConfirmation(HWND owner, const std::wstring& text) {
  ::MessageBoxW(VisibleOwner(owner), text.c_str(), L"Confirm", MB_OK | MB_ICONQUESTION | MB_SETFOREGROUND);
}

}  // namespace brv
