#include "zip/crc32.hpp"

#include <zlib.h>

#include <algorithm>

namespace brv::zip {

uint32_t UpdateCrc32(uint32_t crc, const void* data, size_t size) {
  // zlib's braided CRC is well ahead of a table per byte, and every member byte passes here
  // at least twice in a backup: once when read, once in the full test.
  const auto* p = static_cast<const unsigned char*>(data);
  uLong finished = ~crc;
  while (size > 0) {
    const size_t n = std::min<size_t>(size, 1u << 30);
    finished = crc32(finished, p, static_cast<uInt>(n));
    p += n;
    size -= n;
  }
  return ~static_cast<uint32_t>(finished);
}

}  // namespace brv::zip
