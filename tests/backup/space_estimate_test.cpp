#include <gtest/gtest.h>

#include "backup/space_estimate.hpp"

using namespace brv::backup;

TEST(SpaceEstimate, SourcesTimesThePreviousRatio) {
  constexpr uint64_t kMiB = 1u << 20;
  struct Case {
    uint64_t sources;
    std::optional<PreviousRatio> previous;
    uint64_t expected;
  } const cases[] = {
      {1000 * kMiB, std::nullopt, 1001 * kMiB},                  // no earlier backup: the whole size
      {1000 * kMiB, PreviousRatio{400, 100}, 251 * kMiB},        // compressed to a quarter
      {1000 * kMiB, PreviousRatio{0, 0}, 1001 * kMiB},           // an earlier run that read nothing
      {0, PreviousRatio{400, 100}, kMiB},
      // 5 TiB of sources at a ratio of 3/4: no overflow of the product.
      {5ull << 40, PreviousRatio{4ull << 40, 3ull << 40}, (15ull << 38) + kMiB},
  };
  for (const Case& c : cases) EXPECT_EQ(EstimatedSetBytes(c.sources, c.previous), c.expected) << c.sources;
}

TEST(SpaceEstimate, SizesInMiBBelowAGiBAndInGiBFromThere) {
  EXPECT_EQ(SizeText(0), L"0.0 MiB");
  EXPECT_EQ(SizeText(1536u << 10), L"1.5 MiB");
  EXPECT_EQ(SizeText((1ull << 30) - (1u << 20)), L"1023.0 MiB");
  EXPECT_EQ(SizeText(1ull << 30), L"1.0 GiB");
  EXPECT_EQ(SizeText(12ull << 30), L"12.0 GiB");
}

TEST(SpaceEstimate, FitsUpToTheLastFreeByteAndNeverBlocksOnAnUnknownVolume) {
  constexpr uint64_t kMiB = 1u << 20;
  struct Case {
    const char* what;
    uint64_t sources;
    std::optional<PreviousRatio> previous;
    std::optional<uint64_t> free;
    SpaceVerdict verdict;
    uint64_t needed;
  } const cases[] = {
      {"exactly as much free as needed", 100 * kMiB, std::nullopt, 101 * kMiB, SpaceVerdict::Fits, 101 * kMiB},
      {"one byte short", 100 * kMiB, std::nullopt, 101 * kMiB - 1, SpaceVerdict::TooLittle, 101 * kMiB},
      {"no previous set: the whole size counts", 100 * kMiB, std::nullopt, 60 * kMiB, SpaceVerdict::TooLittle,
       101 * kMiB},
      {"a previous set compressed to half", 100 * kMiB, PreviousRatio{2, 1}, 60 * kMiB, SpaceVerdict::Fits,
       51 * kMiB},
      {"nothing to back up still needs the description", 0, std::nullopt, 0, SpaceVerdict::TooLittle, kMiB},
      {"free space unknown", 100 * kMiB, std::nullopt, std::nullopt, SpaceVerdict::Unknown, 101 * kMiB},
  };
  for (const Case& c : cases) {
    const SpaceCheck check = CheckSpace(c.sources, c.previous, c.free);
    EXPECT_EQ(check.verdict, c.verdict) << c.what;
    EXPECT_EQ(check.needed, c.needed) << c.what;
    EXPECT_EQ(check.available, c.free.value_or(0)) << c.what;
  }
}
