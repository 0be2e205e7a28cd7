// The gathered archive output against a plain file: any mix of writes, patches, cuts and
// refused writes leaves the same bytes once drained.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "zip/buffered_output.hpp"

namespace brv::zip::test {
namespace {

// A file in memory that can be told to take only part of its next writes, as a full disk does.
class VectorFile : public IFile {
 public:
  std::vector<uint8_t> bytes;
  int shortWrites = 0;
  int systemWrites = 0;

  size_t Read(void* buffer, size_t size) override {
    size_t n = pos_ < bytes.size() ? std::min(size, bytes.size() - static_cast<size_t>(pos_)) : 0;
    std::memcpy(buffer, bytes.data() + pos_, n);
    pos_ += n;
    return n;
  }
  size_t ReadAt(uint64_t offset, void* buffer, size_t size) override {
    size_t n = offset < bytes.size() ? std::min(size, bytes.size() - static_cast<size_t>(offset)) : 0;
    std::memcpy(buffer, bytes.data() + offset, n);
    return n;
  }
  size_t Write(const void* data, size_t size) override {
    ++systemWrites;
    if (shortWrites > 0 && size > 1) {
      --shortWrites;
      size /= 2;
    }
    if (bytes.size() < pos_ + size) bytes.resize(pos_ + size);
    std::memcpy(bytes.data() + pos_, data, size);
    pos_ += size;
    return size;
  }
  bool Seek(uint64_t position) override {
    pos_ = position;
    return true;
  }
  uint64_t Position() const override { return pos_; }
  uint64_t Size() override { return bytes.size(); }
  bool Truncate() override {
    bytes.resize(pos_);
    return true;
  }
  bool Flush() override { return true; }
  bool SetLastWriteTime(int64_t) override { return true; }

 private:
  uint64_t pos_ = 0;
};

TEST(BufferedOutput, EndsWithTheBytesOfAPlainFileWhateverTheMix) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    VectorFile plain, under;
    plain.bytes.assign(5, 'h');  // a file that already holds something, positioned at its end
    under.bytes = plain.bytes;
    plain.Seek(5);
    under.Seek(5);
    BufferedOutput out(under, 16);
    for (int step = 0; step < 60; ++step) {
      const uint64_t size = plain.Size();
      switch (below(6)) {
        case 0:
        case 1: {  // a write of up to twice the buffer
          std::vector<uint8_t> data(1 + below(32));
          for (auto& b : data) b = static_cast<uint8_t>(random());
          plain.Write(data.data(), data.size());
          // Refused writes are written again, as the disk-full handling does.
          if (below(8) == 0) under.shortWrites = 1 + static_cast<int>(below(2));
          const uint64_t start = out.Position();
          for (int attempt = 0; out.Write(data.data(), data.size()) != data.size(); ++attempt) {
            ASSERT_LT(attempt, 10);
            ASSERT_TRUE(out.Seek(start));
          }
          break;
        }
        case 2:  // back to a patch, or on to the end
        case 3: {
          const uint64_t to = below(3) == 0 ? size : below(static_cast<size_t>(size) + 1);
          plain.Seek(to);
          ASSERT_TRUE(out.Seek(to));
          break;
        }
        case 4:  // cut where it stands, as a failed entry is cut away
          if (below(3) == 0) {
            plain.Truncate();
            // Bytes gathered before the cut may have to go out first, and the disk may refuse.
            for (int attempt = 0; !out.Truncate(); ++attempt) ASSERT_LT(attempt, 10);
          }
          break;
        case 5:
          for (int attempt = 0; !out.Drain(); ++attempt) ASSERT_LT(attempt, 10);
          break;
      }
      ASSERT_EQ(out.Position(), plain.Position());
      ASSERT_EQ(out.Size(), plain.Size());
    }
    for (int attempt = 0; !out.Drain(); ++attempt) ASSERT_LT(attempt, 10);
    EXPECT_EQ(under.bytes, plain.bytes);
  }
}

TEST(BufferedOutput, SmallWritesAndPatchesCostNoSystemWrite) {
  VectorFile file;
  BufferedOutput out(file, 64);
  const char header[] = "HEADER--", data[] = "some data";
  ASSERT_EQ(out.Write(header, 8), 8u);
  ASSERT_EQ(out.Write(data, 9), 9u);
  ASSERT_TRUE(out.Seek(6));
  ASSERT_EQ(out.Write("OK", 2), 2u);  // the header patched once the data is known
  ASSERT_TRUE(out.Seek(17));
  EXPECT_EQ(file.systemWrites, 0);
  ASSERT_TRUE(out.Drain());
  EXPECT_EQ(file.systemWrites, 1);
  EXPECT_EQ(std::string(file.bytes.begin(), file.bytes.end()), "HEADEROKsome data");
  // A write larger than the buffer goes straight through.
  std::vector<uint8_t> big(100, 'b');
  ASSERT_EQ(out.Write(big.data(), big.size()), big.size());
  EXPECT_EQ(file.systemWrites, 2);
  EXPECT_EQ(file.bytes.size(), 117u);
}

}  // namespace
}  // namespace brv::zip::test
