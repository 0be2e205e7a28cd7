#pragma once
// brvdriver's connection to the Task Scheduler, for the commands that read the log-on task.
#include <windows.h>
#include <taskschd.h>

namespace brvdriver {

// The root folder of the local Task Scheduler, or nullptr; the caller releases it.
ITaskFolder* OpenRootTaskFolder();

}  // namespace brvdriver
