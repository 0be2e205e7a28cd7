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
