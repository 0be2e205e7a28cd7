#include "schedule/win/automatic_backup.hpp"

#include <windows.h>

#include <cstdio>

#include "common/fill_in.hpp"
#include "schedule/autostart_path.hpp"
#include "schedule/logon_task.hpp"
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
  if (sid_.empty()) sid_ = CurrentUserSid();
  return LogonTaskName(sid_);
}

bool WindowsAutomaticBackup::IsOn() { return IsAppInRun(kApplicationName); }

std::wstring WindowsAutomaticBackup::FailureText(const wchar_t* id, const wchar_t* builtIn, unsigned long code) const {
  // COM reports system errors wrapped in an HRESULT; the system's text is that of the error.
  DWORD system = code;
  if (HRESULT_FACILITY(code) == FACILITY_WIN32) system = HRESULT_CODE(code);
  const std::wstring reason = win::SystemText(system);
  wchar_t number[16];
  std::swprintf(number, 16, L"0x%08lX", code);
  return parts_.text(id, builtIn) + L"\r\n\r\n" + (reason.empty() ? std::wstring(number) : reason + L" (" + number + L")");
}

bool WindowsAutomaticBackup::LocationAccepted() {
  const std::vector<std::wstring> open = PlacesOpenToOthers(parts_.programPath);
  if (open.empty()) return true;
  return parts_.askBeforeUnsafeStart &&
         parts_.askBeforeUnsafeStart(FillIn(
             parts_.text(L"SCHED_UNSAFE_PLACE",
                         L"Brimvault liegt an einem Ort, den auch Benutzer ohne Administratorrechte \u00e4ndern k\u00f6nnen:"
                         L"\r\n\r\n%1\r\n\r\nDas automatische Backup startet Brimvault bei jeder Anmeldung mit "
                         L"Administratorrechten, ohne zu fragen. Wer die Programmdatei dort austauscht, erhielte diese "
                         L"Rechte. Brimvault sollte deshalb in einem gesch\u00fctzten Ordner wie \"Programme\" "
                         L"(C:\\Program Files) liegen.\r\n\r\nDas automatische Backup trotzdem einschalten?"),
             {Lines(open)}));
}

void WindowsAutomaticBackup::TurnOn() {
  if (!LocationAccepted()) return;
  DoAppToRun(parts_.programPath, kApplicationName);
  try {
    RegisterLogonTask(TaskName(), sid_, parts_.programPath);
  } catch (const win::WinError& error) {
    // The program still makes the daily backup while it runs, but it will not start at log-on.
    if (parts_.showFailure) {
      parts_.showFailure(FailureText(L"SCHED_TASK_NOT_REGISTERED",
                                     L"Brimvault konnte nicht f\u00fcr den Start bei der Anmeldung eingetragen werden. "
                                     L"Das t\u00e4gliche Backup l\u00e4uft nur, solange Brimvault ge\u00f6ffnet ist.",
                                     error.code()));
    }
  }
  if (parts_.setActive) parts_.setActive(IsOn());
}

void WindowsAutomaticBackup::TurnOff() {
  DelAppFromRun(kApplicationName);
  try {
    DeleteLogonTask(TaskName());
  } catch (const win::WinError& error) {
    if (parts_.showFailure) {
      parts_.showFailure(FailureText(L"SCHED_TASK_NOT_DELETED",
                                     L"Der Start von Brimvault bei der Anmeldung lie\u00df sich nicht austragen.",
                                     error.code()));
    }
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
  return FillIn(parts_.text(L"SCHED_TASK_ELSEWHERE",
                            L"Der Start bei der Anmeldung ist f\u00fcr ein anderes Programm eingetragen:\r\n\r\n%1\r\n\r\n"
                            L"Dieses Brimvault ist:\r\n\r\n%2\r\n\r\nDer Eintrag bleibt, wie er ist. Um ihn auf dieses "
                            L"Programm umzustellen, das automatische Backup aus- und wieder einschalten."),
                {command, parts_.programPath});
}

}  // namespace brv::schedule
