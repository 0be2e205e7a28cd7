/*
 * Packs and unpacks date and time by bit fields; seconds are halved to fit five bits, so odd ones
 * come back one lower.
 */
#include "zip/dos_time.hpp"

namespace brv::zip {

std::optional<uint32_t> PackDosDateTime(const LocalDateTime& t) {
  if (t.year < 1980 || t.year > 2107) return std::nullopt;
  // 13:45:31 gives 26624 + 1440 + 15 = 28079, which unpacks as 13:45:30.
  uint32_t time = static_cast<uint32_t>(t.hour * 2048 + t.minute * 32 + t.second / 2);
  uint32_t date = static_cast<uint32_t>((t.year - 1980) * 512 + t.month * 32 + t.day);
  return date << 16 | time;
}

LocalDateTime UnpackDosDateTime(uint32_t dos) {
  uint32_t time = dos & 0xFFFF, date = dos >> 16;
  return LocalDateTime{static_cast<int>(date >> 9) + 1980, static_cast<int>((date >> 5) & 0x0F),
                       static_cast<int>(date & 0x1F),  static_cast<int>(time >> 11),
                       static_cast<int>((time >> 5) & 0x3F), static_cast<int>((time & 0x1F) * 2)};
}

}  // namespace brv::zip
