#pragma once
// Whole numbers as people and hand-edited files write them: plain digits, nothing else.
#include <optional>
#include <string_view>

namespace brv {

// The number `text` writes in digits, when it lies from `low` to `high` (0 <= low <= high);
// nullopt for an empty text, any other character, or a value outside the range.
inline std::optional<int> ParseDecimal(std::wstring_view text, int low, int high) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + (c - L'0');
    if (value > high) return std::nullopt;  // digits only add: stopping here also rules out overflow
  }
  if (value < low) return std::nullopt;
  return value;
}

}  // namespace brv
