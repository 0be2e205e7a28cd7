#pragma once
// The automatic backup's switch on the system: the autostart shortcut, which stays the one
// record of "on", and the log-on task that really starts the elevated program at log-on.
#include <functional>
#include <optional>
#include <string>

#include "schedule/settings_ports.hpp"
#include "win/unique_handle.hpp"

namespace brv::schedule {

struct AutomaticBackupParts {
  std::wstring programPath;                              // the running program's full path
  std::function<void(bool)> setActive;                   // the daily timer and the tray icon
  std::function<void(const std::wstring&)> showFailure;  // a message box with the reason
  const lang::Messages& messages;                        // the texts of the window's language
  // A question whose Yes must be chosen on purpose; true for Yes.
  std::function<bool(const std::wstring&)> askBeforeUnsafeStart;
};

class WindowsAutomaticBackup : public AutomaticBackupSwitch {
 public:
  explicit WindowsAutomaticBackup(AutomaticBackupParts parts);

  bool IsOn() override;
  // Where users without administrator rights could replace the program, it asks first and
  // stays off unless the answer is Yes.
  void TurnOn() override;
  void TurnOff() override;

  // Brings the log-on task in line with the shortcut: a shortcut from before the task existed
  // gets its task where the program lies protected, and a task whose shortcut the user removed
  // by hand goes. Not reported. Returns the program of a task that starts another program than
  // this one, which is left as it is.
  std::optional<std::wstring> SyncLogonTask();

  // The notice that the log-on task starts `command` instead of this program.
  std::wstring ForeignTaskText(const std::wstring& command) const;

 private:
  std::wstring TaskName();
  bool LocationAccepted();
  // The failure in the window's language; the system's own text follows on a line of its own.
  std::wstring FailureText(const lang::Message& message, unsigned long code) const;

  AutomaticBackupParts parts_;
  win::ComApartment com_;
  std::wstring sid_;
};

}  // namespace brv::schedule
