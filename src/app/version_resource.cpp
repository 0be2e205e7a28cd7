/*
 * Finds the fixed file version in a version resource block and writes it as four numbers.
 * FixedFileVersion checks sizes, key and signature before it reads the version, and gives nullopt
 * when one of them does not fit.
 */
#include "app/version_resource.hpp"

namespace brv {

namespace {

constexpr unsigned long kFixedSignature = 0xFEEF04BDul;
constexpr std::size_t kFixedInfoSize = 52;  // thirteen DWORDs
constexpr char16_t kKey[] = u"VS_VERSION_INFO";

// Joins single bytes, low byte first, so the block needs no alignment.
unsigned Word(const unsigned char* p) { return p[0] | (p[1] << 8); }
unsigned long Dword(const unsigned char* p) {
  return static_cast<unsigned long>(Word(p)) | (static_cast<unsigned long>(Word(p + 2)) << 16);
}

}  // namespace

std::optional<FixedVersion> FixedFileVersion(const unsigned char* block, std::size_t size) {
  // wLength, wValueLength, wType, then the key "VS_VERSION_INFO" with its terminator, padded
  // to a 32-bit boundary, then the fixed information.
  constexpr std::size_t keyChars = sizeof kKey / sizeof kKey[0];
  constexpr std::size_t keyEnd = 6 + keyChars * 2;
  // The key has 15 characters with its terminator, so keyEnd is 6 + 30 = 36, already a multiple of
  // 4. The block therefore needs at least 36 + 52 = 88 bytes.
  constexpr std::size_t valueStart = (keyEnd + 3) & ~std::size_t{3};
  if (!block || size < valueStart + kFixedInfoSize) return std::nullopt;
  const std::size_t length = Word(block);
  // The block's own length must hold the fixed information and stay within `size`.
  if (length < valueStart + kFixedInfoSize || length > size) return std::nullopt;
  if (Word(block + 2) < kFixedInfoSize) return std::nullopt;
  for (std::size_t i = 0; i < keyChars; ++i) {
    if (Word(block + 6 + 2 * i) != static_cast<unsigned>(kKey[i])) return std::nullopt;
  }
  const unsigned char* fixed = block + valueStart;
  if (Dword(fixed) != kFixedSignature) return std::nullopt;
  return FixedVersion{Dword(fixed + 8), Dword(fixed + 12)};
}

std::wstring VersionText(const FixedVersion& version) {
  // Each half holds two 16-bit numbers: 0x00020005 gives "2.5".
  return std::to_wstring(version.mostSignificant >> 16) + L"." + std::to_wstring(version.mostSignificant & 0xFFFF) +
         L"." + std::to_wstring(version.leastSignificant >> 16) + L"." +
         std::to_wstring(version.leastSignificant & 0xFFFF);
}

}  // namespace brv
