#include "schedule/logon_task.hpp"

#include "schedule/autostart_path.hpp"

namespace brv::schedule {

// The name depends on the SID alone, so registering, looking up and deleting reach the same task
// for one user.
std::wstring LogonTaskName(const std::wstring& userSid) { return std::wstring(kApplicationName) + L" Autostart " + userSid; }

// Looks at each input character once, so the ampersand of an inserted entity is not escaped again.
// The input must be raw text: an entity already in it would be escaped a second time.
std::wstring XmlEscaped(const std::wstring& text) {
  std::wstring escaped;
  escaped.reserve(text.size());
  for (wchar_t c : text) {
    switch (c) {
      case L'&': escaped += L"&amp;"; break;
      case L'<': escaped += L"&lt;"; break;
      case L'>': escaped += L"&gt;"; break;
      case L'"': escaped += L"&quot;"; break;
      case L'\'': escaped += L"&apos;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::wstring LogonTaskXml(const std::wstring& userId, const std::wstring& programPath) {
  const std::wstring user = XmlEscaped(userId);
  // Quoted, so that a path with blanks names one program.
  const std::wstring command = XmlEscaped(L"\"" + programPath + L"\"");
  return L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
         L"<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
         L"  <RegistrationInfo>\n"
         L"    <Author>" + std::wstring(kApplicationName) + L"</Author>\n"
         L"    <Description>" + std::wstring(kAutostartDescription) + L"</Description>\n"
         L"  </RegistrationInfo>\n"
         L"  <Triggers>\n"
         L"    <LogonTrigger>\n"
         L"      <Enabled>true</Enabled>\n"
         L"      <UserId>" + user + L"</UserId>\n"
         L"    </LogonTrigger>\n"
         L"  </Triggers>\n"
         L"  <Principals>\n"
         L"    <Principal id=\"Author\">\n"
         L"      <UserId>" + user + L"</UserId>\n"
         L"      <LogonType>InteractiveToken</LogonType>\n"
         L"      <RunLevel>HighestAvailable</RunLevel>\n"
         L"    </Principal>\n"
         L"  </Principals>\n"
         L"  <Settings>\n"
         L"    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>\n"
         L"    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\n"
         L"    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\n"
         L"    <AllowHardTerminate>true</AllowHardTerminate>\n"
         L"    <StartWhenAvailable>false</StartWhenAvailable>\n"
         L"    <AllowStartOnDemand>false</AllowStartOnDemand>\n"
         L"    <Enabled>true</Enabled>\n"
         L"    <Hidden>false</Hidden>\n"
         L"    <ExecutionTimeLimit>PT0S</ExecutionTimeLimit>\n"
         L"    <Priority>5</Priority>\n"
         L"  </Settings>\n"
         L"  <Actions Context=\"Author\">\n"
         L"    <Exec>\n"
         L"      <Command>" + command + L"</Command>\n"
         L"      <Arguments>" + std::wstring(kLogonTaskArguments) + L"</Arguments>\n"
         L"    </Exec>\n"
         L"  </Actions>\n"
         L"</Task>\n";
}

bool TaskCommandNamesProgram(const std::wstring& command, const std::wstring& programPath) {
  std::wstring path = command;
  while (!path.empty() && path.back() == L' ') path.pop_back();
  if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"') path = path.substr(1, path.size() - 2);
  if (path.size() != programPath.size() || path.empty()) return false;
  // Windows paths do not tell letters' case apart; anything beyond ASCII must match exactly.
  auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
  for (size_t i = 0; i < path.size(); ++i) {
    if (fold(path[i]) != fold(programPath[i])) return false;
  }
  return true;
}

LogonTaskDecision DecideLogonTask(bool on, const std::optional<RegisteredLogonTask>& task, bool protectedPlace,
                                  const std::wstring& programPath) {
  if (!on) return {task ? LogonTaskStep::Delete : LogonTaskStep::Leave, {}};
  if (!task) return {protectedPlace ? LogonTaskStep::Register : LogonTaskStep::Leave, {}};
  for (const std::wstring& command : task->commands) {
    if (!TaskCommandNamesProgram(command, programPath)) return {LogonTaskStep::TellForeign, command};
  }
  // A task of an earlier version could still be started at will.
  if (task->allowsStartOnDemand && protectedPlace) return {LogonTaskStep::Register, {}};
  return {};
}

}  // namespace brv::schedule
