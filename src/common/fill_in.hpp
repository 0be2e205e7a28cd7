#pragma once
// The one way a text's markers are filled in: "%1" to "%9" take that value, so each language
// orders them its own way; "%s" and "%d" take the next value in order, as older texts have it.
// A marker without a value stays as written, and a value is never read for markers itself.
#include <string>
#include <vector>

namespace brv {

inline std::wstring FillIn(const std::wstring& text, const std::vector<std::wstring>& values) {
  std::wstring out;
  out.reserve(text.size());
  size_t next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t mark = i + 1 < text.size() && text[i] == L'%' ? text[i + 1] : L'\0';
    const bool inOrder = mark == L's' || mark == L'd';
    const bool numbered = mark >= L'1' && mark <= L'9';
    const size_t index = inOrder ? next : static_cast<size_t>(mark - L'1');
    if ((inOrder || numbered) && index < values.size()) {
      out += values[index];
      ++i;
    } else {
      out += text[i];
    }
    if (inOrder) ++next;
  }
  return out;
}

}  // namespace brv
