#pragma once
// The Task Scheduler task that starts the program at the user's log-on. The program needs
// administrator rights, and Windows skips such programs in the Startup folder, so the task
// (highest run level) is what really starts it; the shortcut stays the record of "on".
#include <optional>
#include <string>
#include <vector>

namespace brv::schedule {

inline constexpr wchar_t kLogonTaskArguments[] = L"/auto";

// One task per user, named after the account's SID: two accounts on one computer must not
// replace each other's task.
std::wstring LogonTaskName(const std::wstring& userSid);

// The task's definition in the Task Scheduler's XML form: a log-on trigger for `userId`, run
// for that user with the highest run level, starting the quoted `programPath` with /auto. It
// may run for as long as the user is logged on, on battery too, at normal priority. It cannot
// be started on demand: nobody may run the elevated program through it at will.
std::wstring LogonTaskXml(const std::wstring& userId, const std::wstring& programPath);

// Whether the command of a registered task, quoted or not, is the program at `programPath`.
bool TaskCommandNamesProgram(const std::wstring& command, const std::wstring& programPath);

// What a registered task would start, as the Task Scheduler keeps it.
struct RegisteredLogonTask {
  std::vector<std::wstring> commands;  // the programs of its start actions, as written there
  bool allowsStartOnDemand = false;
};

enum class LogonTaskStep { Leave, Register, Delete, TellForeign };

struct LogonTaskDecision {
  LogonTaskStep step = LogonTaskStep::Leave;
  std::wstring foreignCommand;  // for TellForeign: the program the task starts instead
};

// What a start does with the log-on task, given whether the automatic backup is on (the
// shortcut exists), the task as registered, and whether the program lies where only
// administrators can change it. A task of another program is left alone and told of; a task
// is registered without asking only for a protected program.
LogonTaskDecision DecideLogonTask(bool on, const std::optional<RegisteredLogonTask>& task, bool protectedPlace,
                                  const std::wstring& programPath);

// `text` with &, <, > and quotes written as XML entities.
std::wstring XmlEscaped(const std::wstring& text);

}  // namespace brv::schedule
