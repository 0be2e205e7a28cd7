/*
 * Passes four buffers in a ring between one producing thread and one summing thread. The producer
 * repeats Next, fill and Hand; Run sums the buffers in the same order, and Finish waits until the
 * two counters meet. The counters only grow, and their difference is the number of buffers still
 * waiting or being summed.
 */
#include "zip/crc_beside.hpp"

#include <system_error>

#include "zip/crc32.hpp"

namespace brv::zip {

CrcBeside::CrcBeside(size_t chunkSize) : chunkSize_(chunkSize), running_(kCrcInit) {
  for (size_t i = 0; i < kChunks; ++i) chunks_.push_back(std::make_unique_for_overwrite<uint8_t[]>(chunkSize));
}

std::unique_ptr<CrcBeside> CrcBeside::Start(size_t chunkSize) {
  std::unique_ptr<CrcBeside> crc(new CrcBeside(chunkSize));
  try {
    crc->thread_ = std::thread([c = crc.get()] { c->Run(); });
  } catch (const std::system_error&) {
    return nullptr;
  }
  return crc;
}

CrcBeside::~CrcBeside() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

// Does not reserve the chunk: until Hand is called, it returns the same one again. With 5 handed
// and 2 summed, 3 are busy and chunk 5 % 4 = 1 is free.
uint8_t* CrcBeside::Next() {
  std::unique_lock<std::mutex> guard(lock_);
  changed_.wait(guard, [this] { return handed_ - summed_ < kChunks; });
  return chunks_[handed_ % kChunks].get();
}

void CrcBeside::Hand(size_t length) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    lengths_[handed_ % kChunks] = length;
    ++handed_;
  }
  changed_.notify_all();
}

uint32_t CrcBeside::Finish() {
  std::unique_lock<std::mutex> guard(lock_);
  changed_.wait(guard, [this] { return summed_ == handed_; });
  const uint32_t crc = running_;
  running_ = kCrcInit;
  return crc;
}

void CrcBeside::Run() {
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    changed_.wait(guard, [this] { return stopping_ || summed_ < handed_; });
    if (stopping_) return;  // nobody waits for the rest
    const size_t at = summed_ % kChunks;
    const size_t length = lengths_[at];
    uint32_t running = running_;
    // Summing runs unlocked so that the producer can go on. The chunk cannot be given out again
    // before summed_ moves.
    guard.unlock();
    running = UpdateCrc32(running, chunks_[at].get(), length);
    guard.lock();
    running_ = running;
    ++summed_;
    changed_.notify_all();
  }
}

}  // namespace brv::zip
