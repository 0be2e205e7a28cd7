#include "catalogue/catalogue_ports.hpp"

namespace brv::catalogue {

std::wstring WithTrailingBackslash(std::wstring folder) {
  // An empty folder becomes a lone backslash.
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  return folder;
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

std::wstring WithoutTrailingBackslash(std::wstring folder) {
  // Takes off one backslash at most.
  if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  return folder;
}

}  // namespace brv::catalogue
