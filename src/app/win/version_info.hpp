#pragma once
#include <string>

namespace brv {

// The fixed file version of a program file as "major.minor.release.build" (e.g. 2.0.0.12),
// or empty when the file carries no readable version resource.
std::wstring GetFileVersionText(const std::wstring& path);

// Full path of the running program file.
std::wstring RunningProgramPath();

// The folder of the running program file, with a trailing backslash.
std::wstring RunningProgramFolder();

}  // namespace brv
