#include "catalogue/catalogue_ports.hpp"

namespace brv::catalogue {

std::wstring FormatMessage(const std::wstring& pattern, const std::vector<std::wstring>& args) {
  std::wstring out;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == L'%' && i + 1 < pattern.size() && pattern[i + 1] == L's' && next < args.size()) {
      out += args[next++];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::wstring SystemPath(const std::wstring& path) {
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
