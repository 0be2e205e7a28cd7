#pragma once
// Reading the archive while entries are extracted: one open file shared by the caller and the
// workers that read ahead, each with its own position and buffer.
#include <cstdint>
#include <memory>
#include <mutex>

#include "zip/file_system.hpp"

namespace brv::zip {

// One reader's view of a file that others read too: every read seeks first, under the lock.
class SharedFileView : public IFile {
 public:
  SharedFileView(IFile& file, std::mutex& lock) : file_(file), lock_(lock) {}
  size_t Read(void* buffer, size_t size) override;
  size_t Write(const void*, size_t) override { return 0; }
  bool Seek(uint64_t position) override {
    pos_ = position;
    return true;
  }
  uint64_t Position() const override { return pos_; }
  uint64_t Size() override;
  bool Truncate() override { return false; }
  bool Flush() override { return false; }
  bool SetLastWriteTime(int64_t) override { return false; }

 private:
  IFile& file_;
  std::mutex& lock_;
  uint64_t pos_ = 0;
};

// Reads the archive through a buffer: entries follow each other, so one large read serves many
// small entries that would otherwise cost two seeks and two reads each.
class ReadAhead : public IFile {
 public:
  // `end`: where reading stops mattering; the buffer is no larger than the archive needs.
  // The buffer is filled before it is read, so it is not cleared first.
  ReadAhead(IFile& file, uint64_t end)
      : file_(file), size_(static_cast<size_t>(end < kSize ? end : kSize)), buf_(new uint8_t[size_]) {}
  size_t Read(void* buffer, size_t size) override;
  size_t Write(const void*, size_t) override { return 0; }
  bool Seek(uint64_t position) override {
    pos_ = position;
    return true;
  }
  uint64_t Position() const override { return pos_; }
  uint64_t Size() override { return file_.Size(); }
  bool Truncate() override { return false; }
  bool Flush() override { return false; }
  bool SetLastWriteTime(int64_t) override { return false; }

 private:
  static constexpr size_t kSize = 256 * 1024;
  IFile& file_;
  size_t size_;
  std::unique_ptr<uint8_t[]> buf_;
  uint64_t pos_ = 0, start_ = 0;
  size_t len_ = 0;
};

}  // namespace brv::zip
