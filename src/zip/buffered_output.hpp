#pragma once
// The archive being written, with small writes gathered in memory: an entry of a few hundred
// bytes would otherwise cost a header write, a data write and a patch of the header, each a
// system call. Patches of bytes still gathered cost nothing; large writes go straight through.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "zip/file_system.hpp"

namespace brv::zip {

class BufferedOutput final : public IFile {
 public:
  // `file` is positioned at its end and is written only through this object until it is
  // drained for the last time.
  explicit BufferedOutput(IFile& file, size_t capacity = kDefaultCapacity);

  size_t Read(void* buffer, size_t size) override;
  size_t ReadAt(uint64_t offset, void* buffer, size_t size) override;
  // Takes all of `data` or, when gathered bytes could not be written out first, none of it:
  // those stay gathered, so that writing the same again after a disk-full pause goes on
  // where the file stopped. A write larger than the buffer may be taken in part, as by a file.
  size_t Write(const void* data, size_t size) override;
  bool Seek(uint64_t position) override;
  uint64_t Position() const override { return pos_; }
  // The size the file has once drained.
  uint64_t Size() override { return std::max(fileEnd_, base_ + length_); }
  bool Truncate() override;
  bool Flush() override { return Drain() && file_.Flush(); }
  bool SetLastWriteTime(int64_t ticks) override { return file_.SetLastWriteTime(ticks); }

  // Writes the gathered bytes to the file; false when it took only some of them, and the
  // rest stays gathered.
  bool Drain();
  // Has each stretch of the file written so far start on its way to the disk, for an archive
  // that is flushed at the end.
  void FlushAhead() { flushAhead_ = true; }

  static constexpr size_t kDefaultCapacity = 64 * 1024;
  static constexpr uint64_t kFlushAhead = 8u << 20;

 private:
  // Drains and moves the file to the current position, for a write that cannot be gathered.
  bool Settle();
  // After a write to the file.
  void Wrote();

  IFile& file_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t capacity_;
  uint64_t base_;      // where in the file the gathered bytes go
  size_t length_ = 0;  // bytes gathered
  uint64_t pos_;       // the position callers see
  uint64_t fileEnd_;   // the end of what the file itself holds
  uint64_t flushedTo_;  // what StartFlush was asked for
  bool flushAhead_ = false;
};

}  // namespace brv::zip
