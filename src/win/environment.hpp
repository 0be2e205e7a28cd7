#pragma once
#include <string>

namespace brv::win {

// The value of an environment variable of this process, or empty when it is not set.
// The name is matched as the system matches it (without regard to case).
std::wstring GetEnvVar(const std::wstring& name);

}  // namespace brv::win
