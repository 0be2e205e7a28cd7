#include "zip/block_deflate.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "zip/crc32.hpp"

namespace brv::zip {

struct Deflater {
  z_stream z{};
  bool ready = false;
  Deflater(int level, int memLevel) {
    ready = deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, memLevel, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Deflater() { if (ready) deflateEnd(&z); }
};

namespace {

// Blocks in flight for one member, input and output together, whatever the thread count.
constexpr size_t kWindowBudget = 16u << 20;

// A whole stream of a few KiB needs no 64 Ki-entry hash table, and clearing that table on
// every reset costs more than compressing a tiny file. The smaller level still keeps room for
// every symbol of the input in one deflate block, so the blocks are cut where they were, and
// the choice depends only on the input, so the bytes stay the same on every thread.
int MemLevelFor(size_t inputSize, bool wholeStream) {
  if (!wholeStream) return kFullMemLevel;
  int bits = 0;
  while (bits < 31 && (size_t{1} << bits) <= inputSize) ++bits;  // 2^bits > inputSize
  return std::clamp(bits - 6 + 1, 1, kFullMemLevel);
}

// Appends the deflated `input` to `output` from `outputSize` on; false when zlib fails.
bool DeflateInto(DeflaterCache& deflaters, const uint8_t* input, size_t inputSize,
                 const std::vector<uint8_t>& dictionary, bool last, int level, std::vector<uint8_t>& output,
                 size_t& outputSize) {
  Deflater* d = deflaters.For(level, MemLevelFor(inputSize, last && dictionary.empty()));
  if (!d) return false;
  z_stream& z = d->z;
  if (!dictionary.empty() &&
      deflateSetDictionary(&z, dictionary.data(), static_cast<uInt>(dictionary.size())) != Z_OK)
    return false;
  // Room for the worst case and the flush marker; grown if zlib still asks for more.
  size_t bound = outputSize + deflateBound(&z, static_cast<uLong>(inputSize)) + 16;
  if (output.size() < bound) output.resize(bound);
  z.next_in = const_cast<Bytef*>(input);
  z.avail_in = static_cast<uInt>(inputSize);
  const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
  for (;;) {
    z.next_out = output.data() + outputSize;
    z.avail_out = static_cast<uInt>(output.size() - outputSize);
    int rc = ::deflate(&z, flush);
    if (rc == Z_STREAM_ERROR) return false;
    outputSize = output.size() - z.avail_out;
    if (last ? rc == Z_STREAM_END : z.avail_out != 0) break;
    output.resize(output.size() * 2);
  }
  return true;
}

}  // namespace

DeflaterCache::DeflaterCache() = default;
DeflaterCache::~DeflaterCache() = default;

Deflater* DeflaterCache::For(int level, int memLevel) {
  Slot& c = slots_[memLevel];
  if (c.deflater && c.deflater->ready && c.level == level && deflateReset(&c.deflater->z) == Z_OK)
    return c.deflater.get();
  c.deflater = std::make_unique<Deflater>(level, memLevel);
  c.level = level;
  return c.deflater->ready ? c.deflater.get() : nullptr;
}

size_t DeflateBlockSize(int level) {
  if (level >= 1 && level <= 3) return 0x80000;
  if (level >= 7) return 0x180000;
  return 0x100000;
}

void CompressBlock(DeflateBlock& b, DeflaterCache& deflaters) {
  b.ok = false;
  b.outputSize = 0;
  b.error = nullptr;
  if (b.task) {
    b.task();
    b.ok = true;
    return;
  }
  if (b.fill) b.fill(b);
  if (b.pieces.empty()) {
    b.crc = Crc32(b.input.data(), b.inputSize);
    if (b.crcOnly) {
      b.ok = true;
      return;
    }
    b.ok = DeflateInto(deflaters, b.input.data(), b.inputSize, b.dictionary, b.last, b.level, b.output, b.outputSize);
    return;
  }
  static const std::vector<uint8_t> kNoDictionary;
  size_t at = 0;
  for (DeflatePiece& p : b.pieces) {
    p.outputBegin = b.outputSize;
    if (!p.present) {
      p.outputSize = 0;
      continue;
    }
    p.crc = Crc32(b.input.data() + at, p.inputSize);
    p.reused = p.candidate && p.crc == p.candidateCrc;
    if (p.reused) {
      p.outputSize = 0;
      at += p.inputSize;
      continue;
    }
    if (!DeflateInto(deflaters, b.input.data() + at, p.inputSize, kNoDictionary, true, b.level, b.output, b.outputSize)) return;
    p.outputSize = b.outputSize - p.outputBegin;
    at += p.inputSize;
  }
  b.ok = true;
}

uint32_t CombineCrc32(uint32_t before, uint32_t after, size_t afterLength) {
  return static_cast<uint32_t>(crc32_combine(before, after, static_cast<z_off_t>(afterLength)));
}

std::thread StartThread(std::function<void()> work) { return std::thread(std::move(work)); }

DeflatePool::DeflatePool(int threads, const ThreadStarter& start)
    : threads_(std::clamp(threads, 1, kMaxCompressionThreads)) {
  if (threads_ == 1) return;
  workers_.reserve(static_cast<size_t>(threads_));
  try {
    for (int i = 0; i < threads_; ++i) workers_.push_back(start([this] { Work(); }));
  } catch (const std::exception& e) {
    // A thread left running would end the program when the pool goes away unjoined.
    Stop();
    throw std::runtime_error(std::string("Cannot start a compression thread: ") + e.what());
  } catch (...) {
    Stop();
    throw;
  }
}

DeflatePool::~DeflatePool() { Stop(); }

void DeflatePool::Stop() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (auto& t : workers_)
    if (t.joinable()) t.join();
  workers_.clear();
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

void DeflatePool::GiveBack(DeflateBlock* block) {
  block->pieces.clear();
  block->fill = nullptr;
  block->task = nullptr;
  block->crcOnly = false;
  spare_.push_back(block);
}

void DeflatePool::Submit(DeflateBlock* block, bool here) {
  if (workers_.empty() || here) {
    CompressBlock(*block, ownerDeflaters_);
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
  // Freed when this function returns, while the thread is still whole.
  DeflaterCache deflaters;
  for (;;) {
    DeflateBlock* block;
    {
      std::unique_lock<std::mutex> guard(lock_);
      queued_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      block = queue_.front();
      queue_.pop_front();
    }
    try {
      CompressBlock(*block, deflaters);
    } catch (...) {
      block->ok = false;
      block->error = std::current_exception();
    }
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
