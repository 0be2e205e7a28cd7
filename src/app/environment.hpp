#pragma once
#include <string>

namespace brv {

// The value of an environment variable of this process, or empty when it is not set.
// The name is matched as the system matches it (without regard to case on Windows).
std::wstring GetEnvVar(const std::wstring& name);

}  // namespace brv
