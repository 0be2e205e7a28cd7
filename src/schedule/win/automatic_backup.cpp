#include "schedule/win/automatic_backup.hpp"

#include <windows.h>

#include <cstdio>

#include "common/fill_in.hpp"
#include "schedule/autostart_path.hpp"
#include "schedule/logon_task.hpp"
#include "schedule/schedule_messages.hpp"
#include "schedule/win/autostart.hpp"
#include "schedule/win/logon_task.hpp"
#include "schedule/win/program_location.hpp"
#include "win/win_error.hpp"

namespace brv::schedule {

namespace {

std::wstring Lines(const std::vector<std::wstring>& items) {
  std::wstring joined;
  for (const std::wstring& item : items) joined += (joined.empty() ? L"" : L"\r\n") + item;
  return joined;
}

}  // namespace

WindowsAutomaticBackup::WindowsAutomaticBackup(AutomaticBackupParts parts) : parts_(std::move(parts)) {}

std::wstring WindowsAutomaticBackup::TaskName() {
  // Read once and kept; if the read throws, sid_ stays empty and the next call tries again.
  if (sid_.empty()) sid_ = CurrentUserSid();
  return LogonTaskName(sid_);
}

bool WindowsAutomaticBackup::IsOn() { return IsAppInRun(kApplicationName); }

std::wstring WindowsAutomaticBackup::FailureText(const lang::Message& message, unsigned long code) const {
  // COM reports system errors wrapped in an HRESULT; the system's text is that of the error.
  DWORD system = code;
  if (HRESULT_FACILITY(code) == FACILITY_WIN32) system = HRESULT_CODE(code);
  const std::wstring reason = win::SystemText(system);
  wchar_t number[16];
  std::swprintf(number, 16, L"0x%08lX", code);
  return parts_.messages.Text(message) + L"\r\n\r\n" +
         (reason.empty() ? std::wstring(number) : reason + L" (" + number + L")");
}

bool WindowsAutomaticBackup::LocationAccepted() {
  const std::vector<std::wstring> open = PlacesOpenToOthers(parts_.programPath);
  if (open.empty()) return true;
  return parts_.askBeforeUnsafeStart &&
         parts_.askBeforeUnsafeStart(FillIn(parts_.messages.Text(Msg(L"SCHED_UNSAFE_PLACE")), {Lines(open)}));
}

void WindowsAutomaticBackup::TurnOn() {
  if (!LocationAccepted()) return;
  DoAppToRun(parts_.programPath, kApplicationName);
  try {
    RegisterLogonTask(TaskName(), sid_, parts_.programPath);
  } catch (const win::WinError& error) {
    // The program still makes the daily backup while it runs, but it will not start at log-on.
    if (parts_.showFailure) { parts_.showFailure(FailureText(Msg(L"SCHED_TASK_NOT_REGISTERED"), error.code())); }
  }
  if (parts_.setActive) parts_.setActive(IsOn());
}

void WindowsAutomaticBackup::TurnOff() {
  DelAppFromRun(kApplicationName);
  try {
    DeleteLogonTask(TaskName());
  } catch (const win::WinError& error) {
    if (parts_.showFailure) { parts_.showFailure(FailureText(Msg(L"SCHED_TASK_NOT_DELETED"), error.code())); }
  }
  if (parts_.setActive) parts_.setActive(IsOn());
}

std::optional<std::wstring> WindowsAutomaticBackup::SyncLogonTask() {
  try {
    const std::wstring name = TaskName();
    const bool on = IsOn();
    const std::optional<RegisteredLogonTask> task = ReadLogonTask(name);
    const LogonTaskDecision decision =
        DecideLogonTask(on, task, on && PlacesOpenToOthers(parts_.programPath).empty(), parts_.programPath);
    switch (decision.step) {
      case LogonTaskStep::Register: RegisterLogonTask(name, sid_, parts_.programPath); break;
      case LogonTaskStep::Delete: DeleteLogonTask(name); break;
      case LogonTaskStep::TellForeign: return decision.foreignCommand;
      case LogonTaskStep::Leave: break;
    }
  } catch (const win::WinError&) {
    // Not reported here: turning the automatic backup on reports it.
  }
  return std::nullopt;
}

std::wstring WindowsAutomaticBackup::ForeignTaskText(const std::wstring& command) const {
  return FillIn(parts_.messages.Text(Msg(L"SCHED_TASK_ELSEWHERE")), {command, parts_.programPath});
}

}  // namespace brv::schedule
