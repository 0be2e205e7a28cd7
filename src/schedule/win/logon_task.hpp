#pragma once
// Registers and deletes the log-on task through the Task Scheduler's COM interface. COM must
// be initialised on the calling thread; failures throw win::WinError with the system's reason.
#include <optional>
#include <string>

#include "schedule/logon_task.hpp"

namespace brv::schedule {

// The SID of the account the program runs under, as text ("S-1-5-21-...").
std::wstring CurrentUserSid();

// Creates the task `taskName` in the root folder, or replaces one of that name, from
// LogonTaskXml(userId, programPath).
void RegisterLogonTask(const std::wstring& taskName, const std::wstring& userId, const std::wstring& programPath);

// Deletes the task; one that does not exist is no failure.
void DeleteLogonTask(const std::wstring& taskName);

// The task `taskName`, or nothing when there is none.
std::optional<RegisteredLogonTask> ReadLogonTask(const std::wstring& taskName);

}  // namespace brv::schedule
