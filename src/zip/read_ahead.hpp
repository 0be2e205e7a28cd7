#pragma once
// Reading an archive's members one after another through one buffer.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "zip/file_system.hpp"

namespace brv::zip {

// Reads the archive through a buffer: entries follow each other, so one large read serves many
// small entries that would otherwise cost two seeks and two reads each.
class ReadAhead : public IFile {
 public:
  // `end`: where reading stops mattering; the buffer is no larger than the archive needs.
  // The buffer is filled before it is read, so it is not cleared first.
  ReadAhead(IFile& file, uint64_t end, size_t bufferSize = kSize)
      : file_(file), size_(static_cast<size_t>(std::min<uint64_t>(end, bufferSize))), buf_(new uint8_t[size_]) {}
  size_t Read(void* buffer, size_t size) override {
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < size) {
      if (pos_ >= start_ && pos_ < start_ + len_) {
        size_t take = static_cast<size_t>(std::min<uint64_t>(size - done, start_ + len_ - pos_));
        std::copy_n(buf_.get() + (pos_ - start_), take, out + done);
        done += take;
        pos_ += take;
        continue;
      }
      if (size - done >= size_) {  // large reads go straight through
        if (!file_.Seek(pos_)) break;
        size_t got = file_.Read(out + done, size - done);
        done += got;
        pos_ += got;
        break;
      }
      if (!file_.Seek(pos_)) break;
      start_ = pos_;
      len_ = file_.Read(buf_.get(), size_);
      if (len_ == 0) break;
    }
    return done;
  }
  // Not through the buffer, which belongs to the owner's reading.
  size_t ReadAt(uint64_t offset, void* buffer, size_t size) override { return file_.ReadAt(offset, buffer, size); }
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
