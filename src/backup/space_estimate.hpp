#pragma once
// Whether a new set is likely to fit on the target volume, told before the run begins.
#include <cstdint>
#include <optional>
#include <string>

namespace brv::backup {

// What the last completed backup read and wrote, when there was one that read anything.
struct PreviousRatio {
  uint64_t bytesRead = 0;
  uint64_t bytesWritten = 0;
};

// The sources' total size times the previous backup's ratio of written to read bytes; the total
// size itself without one. A little more for the description and the registry export.
uint64_t EstimatedSetBytes(uint64_t sourcesBytes, const std::optional<PreviousRatio>& previous);

// Whether the estimate fits into what the target volume has free. A volume whose free space
// the system cannot tell never holds a backup back.
enum class SpaceVerdict { Fits, TooLittle, Unknown };

struct SpaceCheck {
  SpaceVerdict verdict = SpaceVerdict::Unknown;
  uint64_t needed = 0;     // the estimate
  uint64_t available = 0;  // free on the target volume; 0 when unknown
};

SpaceCheck CheckSpace(uint64_t sourcesBytes, const std::optional<PreviousRatio>& previous,
                      const std::optional<uint64_t>& freeBytes);

// "850.0 MiB" below one GiB, "12.4 GiB" from there on.
std::wstring SizeText(uint64_t bytes);

}  // namespace brv::backup
