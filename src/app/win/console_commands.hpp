#pragma once
// The commands given to brimvault.exe on the command line, run without a window.
#include <string>
#include <vector>

namespace brv {

// Runs the command that `args` (after the program's path) name; returns the exit code.
int RunConsoleCommand(const std::vector<std::wstring>& args);

}  // namespace brv
