#pragma once
// CRC-32 of member data (reflected polynomial 0xEDB88320), through ISA-L.
#include <cstddef>
#include <cstdint>

namespace brv::zip {

inline constexpr uint32_t kCrcInit = 0xFFFFFFFFu;

// Continues a running (uncomplemented) CRC over `data`; start with kCrcInit, finish with ~crc.
uint32_t UpdateCrc32(uint32_t running, const void* data, size_t size);

// The complemented CRC of one buffer.
inline uint32_t Crc32(const void* data, size_t size) { return ~UpdateCrc32(kCrcInit, data, size); }

}  // namespace brv::zip
