#include "mailclient/restart_plan.hpp"

#include "common/path_rules.hpp"

namespace brv::mailclient {

std::optional<RestartPlan> PlanRestart(const std::wstring& program, bool elevated) {
  // The path comes from the system's record of the closed process; anything but a full path
  // would be looked up somewhere else than where The Bat! ran from.
  if (program.empty() || !IsFullPath(program) || NamesDevice(program)) return std::nullopt;
  const std::wstring folder = ParentFolder(program);
  if (folder.empty()) return std::nullopt;
  RestartPlan plan{program, folder, {StartWay::ThroughShell}};
  if (!elevated) plan.ways.push_back(StartWay::Directly);
  return plan;
}

}  // namespace brv::mailclient
