#include "zip/crc32.hpp"

#include <crc.h>

#include <algorithm>

namespace brv::zip {

uint32_t UpdateCrc32(uint32_t crc, const void* data, size_t size) {
  // ISA-L's folding CRC is many times faster than a table, and every member byte passes here
  // at least once when it is read.
  const auto* p = static_cast<const unsigned char*>(data);
  uint32_t finished = ~crc;
  while (size > 0) {
    const size_t n = std::min<size_t>(size, 1u << 30);
    finished = crc32_gzip_refl(finished, p, n);
    p += n;
    size -= n;
  }
  return ~finished;
}

}  // namespace brv::zip
