#include "zip/block_deflate.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "zip/crc32.hpp"

namespace brv::zip {
namespace {

// Blocks in flight for one member, input and output together, whatever the thread count.
constexpr size_t kWindowBudget = 16u << 20;

struct Deflater {
  z_stream z{};
  bool ready = false;
  int level;
  explicit Deflater(int lvl) : level(lvl) {
    ready = deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Deflater() { if (ready) deflateEnd(&z); }
};

// One compressor per thread, reset between blocks: setting up zlib's tables for each of
// 100,000 small files costs more than compressing them.
Deflater* DeflaterFor(int level) {
  thread_local std::unique_ptr<Deflater> cached;
  if (cached && cached->ready && cached->level == level && deflateReset(&cached->z) == Z_OK) return cached.get();
  cached = std::make_unique<Deflater>(level);
  return cached->ready ? cached.get() : nullptr;
}

}  // namespace

void CompressBlock(DeflateBlock& b) {
  b.ok = false;
  b.outputSize = 0;
  b.crc = Crc32(b.input.data(), b.inputSize);
  Deflater* d = DeflaterFor(b.level);
  if (!d) return;
  z_stream& z = d->z;
  if (!b.dictionary.empty() &&
      deflateSetDictionary(&z, b.dictionary.data(), static_cast<uInt>(b.dictionary.size())) != Z_OK)
    return;
  // Room for the worst case and the flush marker; grown if zlib still asks for more.
  size_t bound = deflateBound(&z, static_cast<uLong>(b.inputSize)) + 16;
  if (b.output.size() < bound) b.output.resize(bound);
  z.next_in = b.input.data();
  z.avail_in = static_cast<uInt>(b.inputSize);
  const int flush = b.last ? Z_FINISH : Z_SYNC_FLUSH;
  for (;;) {
    z.next_out = b.output.data() + b.outputSize;
    z.avail_out = static_cast<uInt>(b.output.size() - b.outputSize);
    int rc = ::deflate(&z, flush);
    if (rc == Z_STREAM_ERROR) return;
    b.outputSize = b.output.size() - z.avail_out;
    if (b.last ? rc == Z_STREAM_END : z.avail_out != 0) break;
    b.output.resize(b.output.size() * 2);
  }
  b.ok = true;
}

uint32_t CombineCrc32(uint32_t before, uint32_t after, size_t afterLength) {
  return static_cast<uint32_t>(crc32_combine(before, after, static_cast<z_off_t>(afterLength)));
}

DeflatePool::DeflatePool(int threads) : threads_(std::clamp(threads, 1, kMaxCompressionThreads)) {
  if (threads_ > 1)
    for (int i = 0; i < threads_; ++i) workers_.emplace_back([this] { Work(); });
}

DeflatePool::~DeflatePool() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (auto& t : workers_) t.join();
}

size_t DeflatePool::Window(size_t blockSize) const {
  if (threads_ == 1) return 1;
  size_t budget = std::max<size_t>(2, kWindowBudget / (2 * std::max<size_t>(blockSize, 1)));
  return std::min<size_t>(2 * static_cast<size_t>(threads_), budget);
}

DeflateBlock* DeflatePool::Take() {
  if (spare_.empty()) {
    blocks_.push_back(std::make_unique<DeflateBlock>());
    return blocks_.back().get();
  }
  DeflateBlock* b = spare_.back();
  spare_.pop_back();
  return b;
}

void DeflatePool::GiveBack(DeflateBlock* block) { spare_.push_back(block); }

void DeflatePool::Submit(DeflateBlock* block, bool here) {
  if (workers_.empty() || here) {
    CompressBlock(*block);
    return;
  }
  {
    std::lock_guard<std::mutex> guard(lock_);
    block->done = false;
    queue_.push_back(block);
  }
  queued_.notify_one();
}

void DeflatePool::Wait(DeflateBlock* block) {
  if (workers_.empty()) return;
  std::unique_lock<std::mutex> guard(lock_);
  finished_.wait(guard, [block] { return block->done; });
}

void DeflatePool::Work() {
  for (;;) {
    DeflateBlock* block;
    {
      std::unique_lock<std::mutex> guard(lock_);
      queued_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      block = queue_.front();
      queue_.pop_front();
    }
    CompressBlock(*block);
    {
      std::lock_guard<std::mutex> guard(lock_);
      block->done = true;
    }
    finished_.notify_all();
  }
}

int DefaultCompressionThreads() {
  // Asked once: the answer costs a file read, and every new archiver asks.
  static const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores, 1u, 4u));
}

}  // namespace brv::zip
