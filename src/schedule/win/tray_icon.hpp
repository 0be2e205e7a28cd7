#pragma once
// The notification-area icon of the main window: it stays as long as it is wanted, comes back
// when Explorer restarts, and leaves with the object on every way out of the program.
#include <windows.h>

#include <string>

#include "win/unique_handle.hpp"

namespace brv::schedule {

class TrayIcon {
 public:
  // `callbackMessage` reaches `owner` for mouse actions on the icon.
  TrayIcon(HWND owner, UINT callbackMessage, std::wstring tip);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Adds the icon; false when the shell did not take it (no notification area).
  bool Show();
  void Hide();
  bool Shown() const { return shown_; }
  bool Wanted() const { return wanted_; }

  // Explorer broadcasts this message when it (re)creates the taskbar.
  static UINT TaskbarCreatedMessage();
  // The taskbar was created anew: an icon that is wanted is added again.
  bool Restore();

  // Switches to the system's warning icon with `tip` as tooltip until ClearWarning, and shows
  // a warning notification, which the system keeps in its notification list.
  void ShowWarning(const std::wstring& tip, const std::wstring& title, const std::wstring& text);
  void ClearWarning();
  // An information notification from the icon; the icon and its tooltip stay as they are.
  void ShowNotification(const std::wstring& title, const std::wstring& text);
  bool Warning() const { return !warningTip_.empty(); }

 private:
  bool Add();
  // Brings the shown icon's picture and tooltip up to date.
  void Update();

  HWND owner_;
  UINT callbackMessage_;
  std::wstring tip_;
  win::UniqueIcon icon_;
  std::wstring warningTip_;  // empty while there is nothing to warn of
  bool wanted_ = false;
  bool shown_ = false;
};

}  // namespace brv::schedule
