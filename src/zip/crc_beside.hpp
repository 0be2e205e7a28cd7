#pragma once
// The CRC-32 of a long stream of chunks, summed on a thread of its own: the thread that makes
// the chunks (an inflate, which cannot be split) then does only that.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace brv::zip {

class CrcBeside {
 public:
  // Null when no thread can be started: the caller then sums the chunks itself.
  static std::unique_ptr<CrcBeside> Start(size_t chunkSize);
  // Waits for the chunk being summed, if any, and ends the thread.
  ~CrcBeside();
  CrcBeside(const CrcBeside&) = delete;
  CrcBeside& operator=(const CrcBeside&) = delete;

  size_t ChunkSize() const { return chunkSize_; }
  // A free chunk to fill, once the summing thread has let go of it.
  uint8_t* Next();
  // Hands over the chunk from Next, holding `length` bytes.
  void Hand(size_t length);
  // The running (uncomplemented) CRC of everything handed over, once it is all summed;
  // starts again from kCrcInit afterwards.
  uint32_t Finish();

 private:
  static constexpr size_t kChunks = 4;
  explicit CrcBeside(size_t chunkSize);
  void Run();

  const size_t chunkSize_;
  std::vector<std::unique_ptr<uint8_t[]>> chunks_;
  size_t lengths_[kChunks] = {};
  std::mutex lock_;
  std::condition_variable changed_;
  uint64_t handed_ = 0;  // chunks handed over
  uint64_t summed_ = 0;  // chunks summed
  uint32_t running_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace brv::zip
