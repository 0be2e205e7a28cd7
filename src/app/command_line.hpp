#pragma once
// The program's two switches. Only the first argument counts, compared whole and case-sensitively.
#include <string>
#include <vector>

namespace brv {

struct CommandLine {
  bool unattended = false;  // "/auto": hide after start, wait for the daily backup
  bool developer = false;   // "/dev": asks the language component to save the windows' texts
};

// `args` are the arguments after the program's own path.
CommandLine ParseCommandLine(const std::vector<std::wstring>& args);

}  // namespace brv
