/*
 * Computes the running CRC from lookup tables built on first use, eight bytes per step and then
 * the tail byte by byte.
 */
#include "zip/crc32.hpp"

#include <array>
#include <cstring>

namespace brv::zip {
namespace {

// The usual 256-entry table, plus seven derived ones so that eight bytes go per step.
struct CrcTables {
  std::array<std::array<uint32_t, 256>, 8> t{};
  CrcTables() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    // t[s][i] is the effect of byte i followed by s zero bytes.
    for (uint32_t i = 0; i < 256; ++i)
      for (size_t s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  }
};

const CrcTables& Tables() {
  static const CrcTables tables;
  return tables;
}

}  // namespace

uint32_t UpdateCrc32(uint32_t crc, const void* data, size_t size) {
  const auto& t = Tables().t;
  const auto* p = static_cast<const unsigned char*>(data);
  while (size >= 8) {
    // Shifts make the result independent of the host's byte order. The first byte has seven more
    // behind it in the step, hence t[7] for it and t[0] for the last.
    uint32_t lo = crc ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
          t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    p += 8;
    size -= 8;
  }
  while (size--) crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace brv::zip
