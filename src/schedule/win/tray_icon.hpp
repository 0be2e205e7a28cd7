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

  // The tooltip's status lines below the program's name; the shown icon follows at once.
  void SetStatus(const std::wstring& status);
  // Switches to the system's warning icon with `warning` heading the tooltip until
  // ClearWarning, and shows a warning notification `title`/`text` unless `text` is empty; the
  // system keeps the notification in its list.
  void ShowWarning(const std::wstring& warning, const std::wstring& title, const std::wstring& text);
  void ClearWarning();
  // The tooltip as the icon shows it: at most 127 characters, as the shell holds them.
  std::wstring Tip() const;
  // An information notification from the icon; the icon and its tooltip stay as they are.
  void ShowNotification(const std::wstring& title, const std::wstring& text);
  bool Warning() const { return !warning_.empty(); }

 private:
  bool Add();
  // Brings the shown icon's picture and tooltip up to date.
  void Update();

  HWND owner_;
  UINT callbackMessage_;
  std::wstring tip_;
  win::UniqueIcon icon_;
  std::wstring status_;
  std::wstring warning_;  // empty while there is nothing to warn of
  bool wanted_ = false;
  bool shown_ = false;
};

}  // namespace brv::schedule
