/*
 * Switches the automatic backup by changing the shortcut first and the log-on task second, then
 * hands the resulting state to setActive. That state is read back from the shortcut, so a failing
 * task call is shown but does not alter it.
 */
#include "schedule/win/automatic_backup.hpp"

#include "schedule/autostart_path.hpp"
#include "schedule/logon_task.hpp"
#include "schedule/win/autostart.hpp"
#include "schedule/win/logon_task.hpp"
#include "win/win_error.hpp"

namespace brv::schedule {

WindowsAutomaticBackup::WindowsAutomaticBackup(AutomaticBackupParts parts) : parts_(std::move(parts)) {}

std::wstring WindowsAutomaticBackup::TaskName() {
  // Read once and kept; if the read throws, sid_ stays empty and the next call tries again.
  if (sid_.empty()) sid_ = CurrentUserSid();
  return LogonTaskName(sid_);
}

bool WindowsAutomaticBackup::IsOn() { return IsAppInRun(kApplicationName); }

void WindowsAutomaticBackup::TurnOn() {
  DoAppToRun(parts_.programPath, kApplicationName);
  try {
    // sid_ is passed by reference and TaskName() fills it before the function body runs, whichever
    // argument is evaluated first. A by-value parameter would lose that guarantee.
    RegisterLogonTask(TaskName(), sid_, parts_.programPath);
  } catch (const win::WinError& error) {
    // The program still makes the daily backup while it runs, but it will not start at log-on.
    if (parts_.showFailure) parts_.showFailure(error.message());
  }
  if (parts_.setActive) parts_.setActive(IsOn());
}

void WindowsAutomaticBackup::TurnOff() {
  DelAppFromRun(kApplicationName);
  try {
    DeleteLogonTask(TaskName());
  } catch (const win::WinError& error) {
    if (parts_.showFailure) parts_.showFailure(error.message());
  }
  if (parts_.setActive) parts_.setActive(IsOn());
}

void WindowsAutomaticBackup::SyncLogonTask() {
  try {
    const std::wstring name = TaskName();
    const bool on = IsOn();
    if (on == LogonTaskExists(name)) return;
    if (on) {
      RegisterLogonTask(name, sid_, parts_.programPath);
    } else {
      DeleteLogonTask(name);
    }
  } catch (const win::WinError&) {
    // Not reported here: turning the automatic backup on reports it.
  }
}

}  // namespace brv::schedule
