/*
 * Reads an environment variable in two calls, one for the size and one for the value.
 */
#include "win/environment.hpp"

#include <windows.h>

namespace brv::win {

std::wstring GetEnvVar(const std::wstring& name) {
  if (name.empty()) return {};
  DWORD needed = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (needed == 0) return {};
  std::wstring value(needed, L'\0');
  DWORD length = GetEnvironmentVariableW(name.c_str(), value.data(), needed);
  // The second call's length omits the terminator: "abc" needs 4 and returns 3. A value that grew
  // in between yields empty.
  value.resize(length < needed ? length : 0);
  return value;
}

}  // namespace brv::win
