#include "common/quantity_words.hpp"

#include <cstdio>

namespace brv {

namespace {

// The digits of `value` in groups of three.
std::wstring Grouped(uint64_t value, const std::wstring& separator) {
  std::wstring digits = std::to_wstring(value);
  for (size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, separator);
  return digits;
}

// `scaled` hundredths or tenths as "12,3": `decimals` digits after the language's comma.
std::wstring WithDecimals(uint64_t scaled, int decimals, const StatusTexts& texts) {
  const uint64_t unit = decimals == 1 ? 10 : 100;
  std::wstring fraction = std::to_wstring(scaled % unit);
  while (fraction.size() < static_cast<size_t>(decimals)) fraction.insert(0, L"0");
  return Grouped(scaled / unit, texts(L"NUM_THOUSANDS", L".")) + texts(L"NUM_DECIMAL", L",") + fraction;
}

}  // namespace

std::wstring SizeWords(uint64_t bytes, const StatusTexts& texts) {
  constexpr uint64_t kKB = 1024, kMB = kKB * 1024, kGB = kMB * 1024;
  if (bytes < kMB) return Grouped(bytes / kKB, texts(L"NUM_THOUSANDS", L".")) + L" KB";
  // Rounded down, as the list's KB are: a set never reads larger than it is.
  if (bytes < kGB) return WithDecimals(bytes * 10 / kMB, 1, texts) + L" MB";
  return WithDecimals(bytes / (kGB / 100), 2, texts) + L" GB";
}

std::wstring DurationWords(uint64_t seconds) {
  wchar_t text[48];
  if (seconds < 60) {
    std::swprintf(text, 48, L"%llu s", static_cast<unsigned long long>(seconds));
  } else if (seconds < 3600) {
    std::swprintf(text, 48, L"%llu min %02llu s", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
  } else {
    std::swprintf(text, 48, L"%llu h %02llu min", static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned long long>(seconds % 3600 / 60));
  }
  return text;
}

}  // namespace brv
