#pragma once
// The completion notice as the system's own notification: a notification-area balloon, which
// Windows 10 and later show as a toast. The icon stays only until the notification is gone.
#include <windows.h>

#include <string>

#include "backup/backup_ports.hpp"
#include "win/unique_handle.hpp"

namespace brv::backup {

class BalloonNotifier : public Notifier {
 public:
  BalloonNotifier();
  ~BalloonNotifier() override;
  BalloonNotifier(const BalloonNotifier&) = delete;
  BalloonNotifier& operator=(const BalloonNotifier&) = delete;

  void ShowSystemNotification(const std::wstring& source, const std::wstring& title,
                              const std::wstring& text) override;

  // Whether the shell accepted the last notification.
  bool LastShown() const { return shown_; }
  // Whether the last notification is still up: its icon stays until the shell says it is over.
  bool Showing() const { return iconAdded_; }
  // Handles the shell's messages until the notification is over or `limitMs` have passed since
  // it was shown, then removes its icon; for a process about to end, whose windows are gone.
  void WaitUntilOver(DWORD limitMs);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void RemoveIcon();

  win::UniqueWindow window_;  // receives the shell's messages about the notification
  bool iconAdded_ = false;
  bool shown_ = false;
  ULONGLONG shownAt_ = 0;  // tick count when the last notification went up
};

}  // namespace brv::backup
