#pragma once
// Building a command line that the started program's CommandLineToArgvW splits back into
// exactly the arguments given: the companion console program hands its own on this way.
#include <string>
#include <vector>

namespace brv {

// The program's path and the arguments, each quoted, separated by blanks.
std::wstring BuildCommandLine(const std::wstring& program, const std::vector<std::wstring>& arguments);

}  // namespace brv
