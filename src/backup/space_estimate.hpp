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

// "850.0 MiB" below one GiB, "12.4 GiB" from there on.
std::wstring SizeText(uint64_t bytes);

}  // namespace brv::backup
