#pragma once
// "%1", "%2"... of a translated text filled in, so each language orders them its own way.
#include <string>
#include <vector>

namespace brv {

inline std::wstring FillIn(std::wstring text, const std::vector<std::wstring>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    const std::wstring mark = L"%" + std::to_wstring(i + 1);
    for (size_t at = text.find(mark); at != std::wstring::npos; at = text.find(mark, at + values[i].size()))
      text.replace(at, mark.size(), values[i]);
  }
  return text;
}

}  // namespace brv
