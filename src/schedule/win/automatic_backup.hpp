#pragma once
// The automatic backup's switch on the system: the autostart shortcut, which stays the one
// record of "on", and the log-on task that really starts the elevated program at log-on.
#include <functional>
#include <string>

#include "schedule/settings_ports.hpp"
#include "win/unique_handle.hpp"

namespace brv::schedule {

struct AutomaticBackupParts {
  std::wstring programPath;                              // the running program's full path
  std::function<void(bool)> setActive;                   // the daily timer and the tray icon
  std::function<void(const std::wstring&)> showFailure;  // a message box with the reason
};

class WindowsAutomaticBackup : public AutomaticBackupSwitch {
 public:
  explicit WindowsAutomaticBackup(AutomaticBackupParts parts);

  bool IsOn() override;
  void TurnOn() override;
  void TurnOff() override;

  // Brings the log-on task in line with the shortcut: a shortcut from before the task existed
  // gets its task, and a task whose shortcut the user removed by hand goes. Not reported.
  void SyncLogonTask();

 private:
  std::wstring TaskName();

  AutomaticBackupParts parts_;
  win::ComApartment com_;
  std::wstring sid_;
};

}  // namespace brv::schedule
