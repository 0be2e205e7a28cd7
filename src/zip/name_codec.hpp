#pragma once
// Entry names as bytes: OEM code page when the name survives the ANSI round trip, else UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace brv::zip {

inline constexpr uint16_t kFlagUtf8 = 0x0800;

struct EncodedName {
  std::string bytes;
  bool utf8 = false;  // general purpose flag bit 11
};

EncodedName EncodeName(const std::wstring& name, bool oemFileNames);
std::wstring DecodeName(std::string_view bytes, bool utf8Flag, bool oemFileNames);

}  // namespace brv::zip
