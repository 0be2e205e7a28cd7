#include "backup/space_estimate.hpp"

#include <cwchar>

namespace brv::backup {

namespace {

// The description file and the registry export; The Bat!'s branch is seldom larger.
constexpr uint64_t kSetOverhead = 1u << 20;

}  // namespace

uint64_t EstimatedSetBytes(uint64_t sourcesBytes, const std::optional<PreviousRatio>& previous) {
  uint64_t archives = sourcesBytes;
  if (previous && previous->bytesRead > 0) {
    // Computed in long double: the product of two sizes of many GiB overflows 64 bits.
    const long double ratio = static_cast<long double>(previous->bytesWritten) / previous->bytesRead;
    archives = static_cast<uint64_t>(static_cast<long double>(sourcesBytes) * ratio + 0.5L);
  }
  return archives + kSetOverhead;
}

SpaceCheck CheckSpace(uint64_t sourcesBytes, const std::optional<PreviousRatio>& previous,
                      const std::optional<uint64_t>& freeBytes) {
  SpaceCheck check;
  check.needed = EstimatedSetBytes(sourcesBytes, previous);
  if (!freeBytes) return check;
  check.available = *freeBytes;
  check.verdict = check.needed <= *freeBytes ? SpaceVerdict::Fits : SpaceVerdict::TooLittle;
  return check;
}

std::wstring SizeText(uint64_t bytes) {
  constexpr long double kMiB = 1024.0L * 1024.0L, kGiB = kMiB * 1024.0L;
  wchar_t text[48];
  if (bytes < static_cast<uint64_t>(kGiB))
    std::swprintf(text, 48, L"%.1Lf MiB", bytes / kMiB);
  else
    std::swprintf(text, 48, L"%.1Lf GiB", bytes / kGiB);
  return text;
}

}  // namespace brv::backup
