/*
 * Converts entry names to archive bytes and back, using UTF-8 for names the ANSI code page cannot
 * hold.
 */
#include "zip/name_codec.hpp"

#include "common/codepage.hpp"

namespace brv::zip {

EncodedName EncodeName(const std::wstring& name, bool oemFileNames) {
  bool lossless = false;
  std::string ansi = WideToAnsi(name, &lossless);
  if (lossless && AnsiToWide(ansi) == name) return {oemFileNames ? AnsiToOem(ansi) : ansi, false};
  return {WideToUtf8(name), true};
}

static bool IsPlainAscii(std::string_view bytes) {
  for (unsigned char c : bytes)
    if (c >= 0x80) return false;
  return true;
}

std::wstring DecodeName(std::string_view bytes, bool utf8Flag, bool oemFileNames) {
  std::string ansi(bytes);
  if (!utf8Flag && oemFileNames) ansi = OemToAnsi(bytes);
  // The bytes decide here, not the flag: unflagged names that form valid UTF-8 after any OEM step
  // are decoded as UTF-8 too.
  if (!IsPlainAscii(ansi) && IsValidUtf8(ansi)) return Utf8ToWide(ansi);
  return AnsiToWide(ansi);
}

}  // namespace brv::zip
