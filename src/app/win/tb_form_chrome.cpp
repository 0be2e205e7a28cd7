// The main window's chrome: dragging, closing, minimising, the sliding settings panel that
// stays docked at the right edge, the notification-area icon and the donation link.
#include <windows.h>
#include <shellapi.h>

#include "app/win/tb_form.hpp"
#include "backup/operation_guard.hpp"
#include "common/settings_keys.hpp"
#include "schedule/win/tray_icon.hpp"

namespace brv {

namespace {

constexpr wchar_t kDefaultDonationPage[] = L"https://www.paypal.com/donate";
constexpr int kSlideStep = 50;
constexpr int kPanelWidth = 450;
constexpr int kMainShift = 200;

// Only web addresses are opened: the address comes from the settings file, and the shell
// would start any program named there.
bool IsWebAddress(const std::wstring& address) {
  auto startsWith = [&](const wchar_t* prefix) { return _wcsnicmp(address.c_str(), prefix, wcslen(prefix)) == 0; };
  return (startsWith(L"https://") || startsWith(L"http://")) && address.find_first_of(L" \"") == std::wstring::npos;
}

}  // namespace

void Ttb_form::logo_imageMouseDown() {
  // Lets the system move the window as if its title bar had been grabbed.
  ::ReleaseCapture();
  ::SendMessageW(main_.hwnd(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

void Ttb_form::close_labelClick() { ::SendMessageW(main_.hwnd(), WM_CLOSE, 0, 0); }

void Ttb_form::FormCloseQuery() {
  // Every way of closing the window comes here: the close button, Alt+F4 and the taskbar's
  // Close as the system command, a close sent by another program, also while a box is open.
  // While the automatic backup is on the program must keep running to back up, so the window
  // only hides; the tray's Exit and the end of the session end it.
  if (IsAppInRun() && !ending_) {
    ::ShowWindow(main_.hwnd(), SW_HIDE);
    CloseSettingsPanel();
    return;
  }
  // Closing releases the settings file and the archive component, which a running backup
  // still needs: the window stays until the operation has ended.
  if (operations_.Busy()) return;
  FormClose();
  ::DestroyWindow(main_.hwnd());
}

void Ttb_form::EndProgram() {
  ending_ = true;
  ::SendMessageW(main_.hwnd(), WM_CLOSE, 0, 0);
  // Refused while an operation runs: later closes hide the window again.
  if (::IsWindow(main_.hwnd())) ending_ = false;
}

void Ttb_form::mini_labelClick() { ::ShowWindow(main_.hwnd(), SW_MINIMIZE); }

void Ttb_form::menu_imgClick() {
  // One slide at a time: a press on the arrow while the panel is still moving is ignored.
  if (main_.TimerEnabled(kGoExtOut) || main_.TimerEnabled(kGoExtIn)) return;
  if (state_.bSettingsOpen) {
    StartClosingSlide();
    return;
  }
  ui::Window& panel = ext_form_.window();
  RECT bounds = main_.Bounds();
  main_.SetBitmap(L"menu_img", L"m_close");
  state_.bSettingsOpen = true;
  main_.EnableTimer(kGoExtOut, true);
  main_.SetBounds(bounds.left - main_.Scale(kMainShift), bounds.top, bounds.right - bounds.left,
                  bounds.bottom - bounds.top);
  RECT moved = main_.Bounds();
  ::SetWindowPos(panel.hwnd(), HWND_TOP, moved.right, moved.top + main_.Scale(30), 0, panel.Scale(202),
                 SWP_NOACTIVATE);
  ::ShowWindow(panel.hwnd(), SW_SHOWNA);
}

void Ttb_form::CloseSettingsPanel() {
  // A close request from a command wins over an opening slide: the panel turns back from
  // wherever it is. One that is closing already just goes on.
  if (!state_.bSettingsOpen) return;
  main_.EnableTimer(kGoExtOut, false);
  StartClosingSlide();
}

void Ttb_form::StartClosingSlide() {
  RECT bounds = main_.Bounds();
  main_.SetBitmap(L"menu_img", L"m_open");
  state_.bSettingsOpen = false;
  main_.EnableTimer(kGoExtIn, true);
  main_.SetBounds(bounds.left + main_.Scale(kMainShift), bounds.top, bounds.right - bounds.left,
                  bounds.bottom - bounds.top);
}

void Ttb_form::go_ext_outTimer() {
  ui::Window& panel = ext_form_.window();
  RECT r = panel.Bounds();
  const int width = r.right - r.left;
  if (width > panel.Scale(kPanelWidth - kSlideStep)) {
    main_.EnableTimer(kGoExtOut, false);
    return;
  }
  ::SetWindowPos(panel.hwnd(), nullptr, 0, 0, width + panel.Scale(kSlideStep), r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Ttb_form::go_ext_inTimer() {
  ui::Window& panel = ext_form_.window();
  RECT r = panel.Bounds();
  const int width = r.right - r.left;
  if (width > 0) {
    const int narrower = width > panel.Scale(kSlideStep) ? width - panel.Scale(kSlideStep) : 0;
    ::SetWindowPos(panel.hwnd(), nullptr, 0, 0, narrower, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  main_.EnableTimer(kGoExtIn, false);
  ::ShowWindow(panel.hwnd(), SW_HIDE);
}

void Ttb_form::WMWindowPosChanging(WINDOWPOS& position) {
  HWND panel = ext_form_.window().hwnd();
  if (!panel || !::IsWindowVisible(panel)) return;
  // The panel goes where the main window is going, so it never trails a move behind.
  RECT current = main_.Bounds();
  const int left = (position.flags & SWP_NOMOVE) ? current.left : position.x;
  const int top = (position.flags & SWP_NOMOVE) ? current.top : position.y;
  const int width = (position.flags & SWP_NOSIZE) ? current.right - current.left : position.cx;
  ::SetWindowPos(panel, nullptr, left + width, top + main_.Scale(30), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Ttb_form::donateButtonClick() {
  std::wstring page = state_.SettingsIni->ReadString(kSettingsSection, kDonateUrlKey, kDefaultDonationPage);
  if (!IsWebAddress(page)) page = kDefaultDonationPage;
  // A failure to open the page is not reported.
  ::ShellExecuteW(nullptr, L"open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void Ttb_form::TASKBAR_ICONClick() {
  // A minimised window comes back in its normal size.
  ::ShowWindow(main_.hwnd(), ::IsIconic(main_.hwnd()) ? SW_RESTORE : SW_SHOW);
  ::SetForegroundWindow(main_.hwnd());
  ::PostMessageW(main_.hwnd(), kRunAlertMessage, 0, 0);
}

void Ttb_form::ShowTrayIcon(bool visible) {
  if (!tray_) return;
  if (visible) {
    tray_->Show();
    RefreshStatus();
  } else {
    tray_->Hide();
  }
}

}  // namespace brv
