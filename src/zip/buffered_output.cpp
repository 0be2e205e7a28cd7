#include "zip/buffered_output.hpp"

#include <algorithm>
#include <cstring>

namespace brv::zip {

BufferedOutput::BufferedOutput(IFile& file, size_t capacity)
    : file_(file),
      buffer_(std::make_unique_for_overwrite<uint8_t[]>(capacity)),
      capacity_(capacity),
      base_(file.Position()),
      pos_(base_),
      fileEnd_(base_),
      flushedTo_(base_) {}

void BufferedOutput::Wrote() {
  fileEnd_ = std::max(fileEnd_, file_.Position());
  if (!flushAhead_ || fileEnd_ < flushedTo_ + kFlushAhead) return;
  file_.StartFlush(flushedTo_, fileEnd_ - flushedTo_);
  flushedTo_ = fileEnd_;
}

bool BufferedOutput::Drain() {
  if (length_ == 0) return true;
  if (file_.Position() != base_ && !file_.Seek(base_)) return false;
  const size_t got = file_.Write(buffer_.get(), length_);
  Wrote();
  base_ += got;
  length_ -= got;
  if (length_ == 0) return true;
  std::memmove(buffer_.get(), buffer_.get() + got, length_);
  return false;
}

bool BufferedOutput::Settle() {
  if (!Drain()) return false;
  base_ = pos_;
  return true;
}

size_t BufferedOutput::Write(const void* data, size_t size) {
  if (size == 0) return 0;
  // Within or right after the gathered bytes, and room for all of it.
  if (pos_ >= base_ && pos_ - base_ <= length_ && pos_ - base_ + size <= capacity_) {
    const size_t at = static_cast<size_t>(pos_ - base_);
    std::memcpy(buffer_.get() + at, data, size);
    length_ = std::max(length_, at + size);
    pos_ += size;
    return size;
  }
  // Wholly before them: a patch of bytes already in the file.
  if (pos_ + size <= base_) {
    if (!file_.Seek(pos_)) return 0;
    const size_t got = file_.Write(data, size);
    Wrote();
    pos_ += got;
    return got;
  }
  if (!Settle()) return 0;
  if (size < capacity_) {
    std::memcpy(buffer_.get(), data, size);
    length_ = size;
    pos_ += size;
    return size;
  }
  if (file_.Position() != pos_ && !file_.Seek(pos_)) return 0;
  const size_t got = file_.Write(data, size);
  Wrote();
  pos_ += got;
  base_ = pos_;
  return got;
}

bool BufferedOutput::Seek(uint64_t position) {
  // The file moves only when it is next read or written.
  pos_ = position;
  return true;
}

bool BufferedOutput::Truncate() {
  if (pos_ >= base_ && pos_ - base_ <= length_) {
    length_ = static_cast<size_t>(pos_ - base_);
    if (fileEnd_ <= base_) return true;
  } else if (pos_ < base_) {
    length_ = 0;
  } else if (!Drain()) {
    return false;
  }
  // The file itself holds bytes beyond the cut.
  const uint64_t cut = pos_ < base_ || length_ == 0 ? pos_ : base_;
  if (!file_.Seek(cut) || !file_.Truncate()) return false;
  fileEnd_ = cut;
  flushedTo_ = std::min(flushedTo_, cut);
  if (length_ == 0) base_ = pos_;
  return true;
}

size_t BufferedOutput::ReadAt(uint64_t offset, void* buffer, size_t size) {
  // Only the owner writes here, so it is also the only reader.
  if (!Drain()) return 0;
  return file_.ReadAt(offset, buffer, size);
}

size_t BufferedOutput::Read(void* buffer, size_t size) {
  if (!Drain() || !file_.Seek(pos_)) return 0;
  const size_t got = file_.Read(buffer, size);
  pos_ += got;
  return got;
}

}  // namespace brv::zip
