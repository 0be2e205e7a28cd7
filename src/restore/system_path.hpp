#pragma once
// The program's paths use backslashes; this is the form the system's file functions take.
#include <string>

namespace brv::catalogue {

inline std::wstring SystemPath(const std::wstring& path) {
#ifdef _WIN32
  return path;
#else
  std::wstring native = path;
  for (wchar_t& c : native)
    if (c == L'\\') c = L'/';
  return native;
#endif
}

}  // namespace brv::catalogue
