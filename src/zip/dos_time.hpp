#pragma once
// MS-DOS date and time words: date in the high 16 bits, time in the low 16 bits.
#include <cstdint>
#include <optional>

namespace brv::zip {

struct LocalDateTime {
  int year, month, day, hour, minute, second;
};

// Nothing when the moment lies outside 1980..2107.
std::optional<uint32_t> PackDosDateTime(const LocalDateTime& t);
LocalDateTime UnpackDosDateTime(uint32_t dos);

inline uint16_t DosTimeWord(uint32_t dos) { return static_cast<uint16_t>(dos & 0xFFFF); }
inline uint16_t DosDateWord(uint32_t dos) { return static_cast<uint16_t>(dos >> 16); }

}  // namespace brv::zip
