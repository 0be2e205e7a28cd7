/*
 * Looks up one environment variable, through the wide call on Windows and through getenv with
 * UTF-8 conversion elsewhere; an unset variable and an empty one give the same empty string.
 */
#include "app/environment.hpp"

#include "common/codepage.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace brv {

std::wstring GetEnvVar(const std::wstring& name) {
  if (name.empty()) return {};
#ifdef _WIN32
  DWORD needed = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (needed == 0) return {};
  std::wstring value(needed, L'\0');
  DWORD length = GetEnvironmentVariableW(name.c_str(), value.data(), needed);
  // The first call counts the terminating null, the second does not: for a value of 4 characters
  // needed is 5 and length 4. If the variable grew between the calls, length is not below needed
  // and the result is empty.
  value.resize(length < needed ? length : 0);
  return value;
#else
  const char* value = std::getenv(WideToUtf8(name).c_str());
  return value ? Utf8ToWide(value) : std::wstring();
#endif
}

}  // namespace brv
