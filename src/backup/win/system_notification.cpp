/*
 * Shows one notification at a time through a notification-area icon tied to a window that is never
 * shown. The shell reports the notice's fate to WindowProc, which takes the icon away. iconAdded_
 * links the parts: WaitUntilOver dispatches messages until WindowProc has cleared it or the time
 * is up.
 */
#include "backup/win/system_notification.hpp"

#include <shellapi.h>

#include <algorithm>

namespace brv::backup {

namespace {
constexpr wchar_t kWindowClass[] = L"BrvBackupNotifier";
constexpr UINT kIconId = 0xB0;  // apart from the main window's own notification-area icon
constexpr UINT kCallback = WM_APP + 0x20;

// Cuts the text to N - 1 characters to leave room for the terminator: an array of 64 takes at most
// 63.
template <size_t N>
void CopyText(wchar_t (&target)[N], const std::wstring& text) {
  const size_t count = std::min(text.size(), N - 1);
  std::copy_n(text.c_str(), count, target);
  target[count] = L'\0';
}
}  // namespace

BalloonNotifier::BalloonNotifier() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &BalloonNotifier::WindowProc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  ::RegisterClassExW(&windowClass);  // a second registration fails harmlessly
  window_.reset(::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr));
  // WindowProc is static and finds its object through this slot. Before this call and after the
  // destructor it reads null and leaves the object alone.
  if (window_) ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

BalloonNotifier::~BalloonNotifier() {
  // The icon goes first, while the window handle that identifies it is still valid.
  RemoveIcon();
  if (window_) ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

void BalloonNotifier::ShowSystemNotification(const std::wstring& source, const std::wstring& title,
                                             const std::wstring& text) {
  shown_ = false;
  if (!window_) return;
  // The shell refuses a second icon with the same window and ID, so an earlier notice has to go
  // before the new one is added.
  RemoveIcon();
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof(icon);
  icon.hWnd = window_.get();
  icon.uID = kIconId;
  icon.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE | NIF_INFO;
  icon.uCallbackMessage = kCallback;
  icon.hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), L"MAINICON");
  if (!icon.hIcon) icon.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
  CopyText(icon.szTip, source);
  CopyText(icon.szInfoTitle, title);
  CopyText(icon.szInfo, text);
  icon.dwInfoFlags = NIIF_INFO;
  iconAdded_ = ::Shell_NotifyIconW(NIM_ADD, &icon) != FALSE;
  if (!iconAdded_) return;
  // Version 4 puts the event into the low word of lParam, which is where WindowProc reads it.
  icon.uVersion = NOTIFYICON_VERSION_4;
  ::Shell_NotifyIconW(NIM_SETVERSION, &icon);
  shown_ = true;
  shownAt_ = ::GetTickCount64();
}

// The limit counts from the showing, not from this call: with a limit of 7000 and a notice shown
// 5000 ms ago, at most about 2000 ms are left.
void BalloonNotifier::WaitUntilOver(DWORD limitMs) {
  // Not every shell says when a notification is over: one shown long ago has had its time.
  const ULONGLONG end = shownAt_ + limitMs;
  // The test now < end keeps the unsigned difference below from wrapping round to a huge wait.
  for (ULONGLONG now = ::GetTickCount64(); iconAdded_ && now < end; now = ::GetTickCount64()) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    MSG message;
    // The main loop has ended; a further quit request has nobody left to tell.
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) continue;
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
  RemoveIcon();
}

void BalloonNotifier::RemoveIcon() {
  // Makes repeated calls harmless: the shell's event, the wait's end and the destructor may each
  // get here for the same icon.
  if (!iconAdded_) return;
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof(icon);
  icon.hWnd = window_.get();
  icon.uID = kIconId;
  ::Shell_NotifyIconW(NIM_DELETE, &icon);
  iconAdded_ = false;
}

LRESULT CALLBACK BalloonNotifier::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kCallback) {
    auto* self = reinterpret_cast<BalloonNotifier*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    const UINT event = LOWORD(lparam);
    // The notice is over once it times out, is clicked or closed: the icon goes with it.
    if (self && (event == NIN_BALLOONTIMEOUT || event == NIN_BALLOONUSERCLICK || event == NIN_BALLOONHIDE ||
                 event == WM_LBUTTONUP))
      self->RemoveIcon();
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace brv::backup
