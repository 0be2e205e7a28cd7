#pragma once
// Starting The Bat! again after an operation closed it. This program runs elevated; The Bat!
// must come back with the user's normal rights, as the user started it, never with these.
#include <optional>
#include <string>
#include <vector>

namespace brv::mailclient {

enum class StartWay {
  ThroughShell,  // by the desktop's shell process, which runs with the user's normal rights
  Directly,      // as a child of this process: only where this process has no more rights
};

struct RestartPlan {
  std::wstring program;  // the program file, a full path
  std::wstring folder;   // the folder it starts in: its own
  std::vector<StartWay> ways;  // tried in this order until one starts it
};

// What came of starting The Bat! again.
struct StartResult {
  enum class Status {
    Started,
    NoProgram,  // no program file to start by its full path
    NoShell,    // no desktop shell to start it with the user's rights, and no other way allowed
    Failed,     // the system refused; `systemReason` says why
  };
  Status status = Status::Started;
  std::wstring systemReason;
};

// How to start `program` (the file of the process that was closed) again; nullopt when it
// names no program file that can be started by its full path. `elevated`: this process runs
// with more rights than the user's normal ones, so only the shell may start it.
std::optional<RestartPlan> PlanRestart(const std::wstring& program, bool elevated);

}  // namespace brv::mailclient
