#include "zip/entry_names.hpp"

namespace brv::zip {

bool IsAcceptableEntryName(const std::wstring& name) {
  if (name.empty() || name.find(L':') != std::wstring::npos || name.find(L'\0') != std::wstring::npos) return false;
  if (name[0] == L'/' || name[0] == L'\\') return false;
  bool anyComponent = false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of(L"/\\", start);
    if (end == std::wstring::npos) end = name.size();
    const std::wstring part = name.substr(start, end - start);
    if (!part.empty() && part != L".") {
      if (part.find_first_not_of(L". ") == std::wstring::npos) return false;
      anyComponent = true;
    }
    start = end + 1;
  }
  return anyComponent;
}

}  // namespace brv::zip
