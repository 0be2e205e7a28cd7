/*
 * Serves reads from a position each reader keeps for itself, seeking the underlying file before
 * reading it. SharedFileView does so under a lock; ReadAhead copies from a buffered window and
 * refills it when the position falls outside.
 */
#include "zip/read_ahead.hpp"

#include <algorithm>

namespace brv::zip {

size_t SharedFileView::Read(void* buffer, size_t size) {
  std::lock_guard<std::mutex> guard(lock_);
  // Seek and read share one hold of the lock, so no other holder can move the file in between.
  if (!file_.Seek(pos_)) return 0;
  size_t got = file_.Read(buffer, size);
  pos_ += got;
  return got;
}

uint64_t SharedFileView::Size() {
  std::lock_guard<std::mutex> guard(lock_);
  return file_.Size();
}

size_t ReadAhead::Read(void* buffer, size_t size) {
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
    // At the end of the file or on a failed read the caller gets a short count.
    if (len_ == 0) break;
  }
  return done;
}

}  // namespace brv::zip
