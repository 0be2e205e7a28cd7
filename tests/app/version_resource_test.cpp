/*
 * Builds a small version resource in memory and checks that its file version is read out and
 * turned into text, and that damaged blocks give no version. Each refused case starts from the
 * same good block and spoils one thing, so a failure points at one check.
 */
#include "app/version_resource.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

void PutWord(std::vector<unsigned char>& b, std::size_t at, unsigned v) {
  b[at] = static_cast<unsigned char>(v & 0xFF);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void PutDword(std::vector<unsigned char>& b, std::size_t at, unsigned long v) {
  PutWord(b, at, v & 0xFFFF);
  PutWord(b, at + 2, (v >> 16) & 0xFFFF);
}

// A version block as the resource compiler writes it: header, key, padding, fixed info.
std::vector<unsigned char> Block(unsigned long ms, unsigned long ls) {
  // The header takes 6 bytes and the key 32 with its closing zero, padded from 38 to 40 so that
  // the 52 bytes of fixed info start on a multiple of four.
  std::vector<unsigned char> b(40 + 52 + 8, 0);
  PutWord(b, 0, static_cast<unsigned>(b.size()));
  PutWord(b, 2, 52);
  const char16_t key[] = u"VS_VERSION_INFO";
  for (std::size_t i = 0; i < 16; ++i) PutWord(b, 6 + 2 * i, key[i]);
  PutDword(b, 40, 0xFEEF04BDul);
  PutDword(b, 44, 0x00010000ul);
  PutDword(b, 48, ms);
  PutDword(b, 52, ls);
  return b;
}

TEST(VersionResource, ReadsTheFileVersionMajorFirst) {
  const auto block = Block(0x00020000ul, 0x0000000Cul);
  const auto version = brv::FixedFileVersion(block.data(), block.size());
  ASSERT_TRUE(version);
  EXPECT_EQ(brv::VersionText(*version), L"2.0.0.12");
  // High word before low word, each unsigned: 0xFFFF0102 gives 65535 and 258, 0x0304FFFE gives 772
  // and 65534.
  const auto wide = Block(0xFFFF0102ul, 0x0304FFFEul);
  EXPECT_EQ(brv::VersionText(*brv::FixedFileVersion(wide.data(), wide.size())), L"65535.258.772.65534");
}

TEST(VersionResource, RefusesBlocksThatAreNoVersionResource) {
  struct Case {
    const char* name;
    void (*spoil)(std::vector<unsigned char>&);
    std::size_t cut;  // bytes taken off the end
  };
  const Case cases[] = {
      {"wrong signature", [](std::vector<unsigned char>& b) { b[40] ^= 1; }, 0},
      {"wrong key", [](std::vector<unsigned char>& b) { b[6] = 'W'; }, 0},
      {"no fixed info", [](std::vector<unsigned char>& b) { PutWord(b, 2, 0); }, 0},
      {"length beyond the block", [](std::vector<unsigned char>& b) { PutWord(b, 0, 0x7FFF); }, 0},
      {"length too short", [](std::vector<unsigned char>& b) { PutWord(b, 0, 60); }, 0},
      {"cut inside the fixed info", [](std::vector<unsigned char>&) {}, 60},
  };
  for (const Case& c : cases) {
    auto block = Block(0x00020000ul, 0x0000000Cul);
    c.spoil(block);
    // The cut comes last and leaves the length word as it was, so the block claims more bytes than
    // are passed.
    block.resize(block.size() - c.cut);
    EXPECT_FALSE(brv::FixedFileVersion(block.data(), block.size())) << c.name;
  }
  EXPECT_FALSE(brv::FixedFileVersion(nullptr, 0));
}

}  // namespace
