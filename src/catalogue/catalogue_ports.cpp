#include "catalogue/catalogue_ports.hpp"

namespace brv::catalogue {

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
