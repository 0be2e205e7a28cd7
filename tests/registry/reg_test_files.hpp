#pragma once
// .reg files as the system tool writes them, for the registry tests.
#include <string>

#include "common/codepage.hpp"

namespace brv::registry::test {

// The file as the tool's export of a Unicode branch writes it: UTF-16 LE after a byte-order mark.
inline std::string Utf16File(const std::wstring& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : WideToUtf16(text)) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

}  // namespace brv::registry::test
