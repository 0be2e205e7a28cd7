#pragma once
// Starting The Bat! again after an operation closed it, with the user's normal rights.
#include <string>

#include "mailclient/restart_plan.hpp"

namespace brv::mailclient {

// Starts `program` the way PlanRestart says: through the desktop shell's own process, which
// runs with the user's normal rights, never as a child of this elevated one.
StartResult StartMailClient(const std::wstring& program);

// Whether this process runs with more rights than the user's normal ones.
bool ProcessElevated();

}  // namespace brv::mailclient
