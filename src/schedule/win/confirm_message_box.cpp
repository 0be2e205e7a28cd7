#include "schedule/win/confirm_message_box.hpp"

namespace brv::schedule {

namespace {

// The framework's message box class, then the system's dialog class (message boxes and the
// folder browser).
constexpr const wchar_t* kDialogClasses[] = {L"TMessageForm", L"#32770"};

struct Search {
  const wchar_t* className;
  DWORD process;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<Search*>(data);
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process != search.process || !::IsWindowVisible(window)) return TRUE;
  wchar_t className[64] = {};
  ::GetClassNameW(window, className, 64);
  if (wcscmp(className, search.className) != 0) return TRUE;
  search.found = window;
  return FALSE;
}

LPARAM KeyData(bool up) {
  const LPARAM scanCode = static_cast<LPARAM>(::MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC));
  return 1 | (scanCode << 16) | (up ? (LPARAM{1} << 30) | (LPARAM{1} << 31) : 0);
}

}  // namespace

HWND FindOwnTopLevelWindow(const wchar_t* className) {
  // The system lists top-level windows from the top of the stacking order down.
  Search search{className, ::GetCurrentProcessId(), nullptr};
  ::EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool OwnDialogOpen() {
  for (const wchar_t* className : kDialogClasses) {
    if (FindOwnTopLevelWindow(className)) return true;
  }
  return false;
}

void ConfirmOpenMessageBox() {
  HWND box = nullptr;
  for (const wchar_t* className : kDialogClasses) {
    if ((box = FindOwnTopLevelWindow(className))) break;
  }
  if (!box) return;
  ::SetForegroundWindow(box);
  ::ShowWindow(box, SW_SHOWNORMAL);
  // The key goes into the box's own queue, not to whatever window has the keyboard: if the
  // box could not take the foreground, Enter must not land in another program.
  ::PostMessageW(box, WM_KEYDOWN, VK_RETURN, KeyData(false));
  ::PostMessageW(box, WM_KEYUP, VK_RETURN, KeyData(true));
}

}  // namespace brv::schedule
