#include "zip/block_deflate.hpp"

#include <igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "zip/crc32.hpp"

namespace brv::zip {

// ISA-L's compressor with the work buffer of its level. The buffer's size decides where ISA-L
// ends its deflate blocks, so it is fixed for every level and every thread: the bytes then
// depend only on the input. The small buffer makes mail no larger than the default one does,
// in a third of the memory of each thread. Another size deflates differently: the reuse
// records' format (member_reuse.cpp) changes with it.
struct Deflater {
  isal_zstream z{};
  std::unique_ptr<uint8_t[]> levelBuffer;
  static constexpr uint32_t kLevelBufferSize = ISAL_DEF_LVL3_SMALL;
  Deflater() : levelBuffer(std::make_unique_for_overwrite<uint8_t[]>(kLevelBufferSize)) {}
  // Ready for a new stream at `level`.
  void Start(int level) {
    isal_deflate_init(&z);
    z.level = static_cast<uint32_t>(level);
    z.level_buf = levelBuffer.get();
    z.level_buf_size = kLevelBufferSize;
    z.gzip_flag = IGZIP_DEFLATE;  // raw deflate, as ZIP members hold it
  }
};

namespace {

// Blocks in flight for one member, input and output together, whatever the thread count.
constexpr size_t kWindowBudget = 16u << 20;

// Room for `n` bytes deflated at worst (stored blocks of at most 64 KiB), with the flush marker.
size_t DeflateBoundFor(size_t n) { return n + (n / 16383 + 1) * 5 + 64; }

// Appends the deflated `input` to `output` from `outputSize` on; false when ISA-L fails.
bool DeflateInto(DeflaterCache& deflaters, const uint8_t* input, size_t inputSize,
                 const std::vector<uint8_t>& dictionary, bool last, int level, std::vector<uint8_t>& output,
                 size_t& outputSize) {
  Deflater* d = deflaters.For(EngineLevel(level));
  if (!d) return false;
  isal_zstream& z = d->z;
  if (!dictionary.empty() &&
      isal_deflate_set_dict(&z, const_cast<uint8_t*>(dictionary.data()), static_cast<uint32_t>(dictionary.size())) !=
          COMP_OK)
    return false;
  // ISA-L's output depends on the room it is given when that runs short, so the room follows
  // from the input alone, never from what the buffer held before: the worst case, so that each
  // block is deflated in one call, and doubled should ISA-L still ask for more.
  const size_t start = outputSize;
  size_t room = DeflateBoundFor(inputSize);
  z.next_in = const_cast<uint8_t*>(input);
  z.avail_in = static_cast<uint32_t>(inputSize);
  z.end_of_stream = last ? 1 : 0;
  z.flush = last ? NO_FLUSH : SYNC_FLUSH;
  for (;;) {
    if (output.size() < start + room) output.resize(start + room);
    z.next_out = output.data() + outputSize;
    z.avail_out = static_cast<uint32_t>(start + room - outputSize);
    if (isal_deflate(&z) != COMP_OK) return false;
    outputSize = start + room - z.avail_out;
    const bool finished = z.avail_in == 0 && (last ? z.internal_state.state == ZSTATE_END
                                                   : z.internal_state.state == ZSTATE_NEW_HDR);
    if (finished) break;
    if (z.avail_out != 0) return false;  // neither done nor short of room
    room *= 2;
  }
  return true;
}

// Reads the old block's bytes into `output` from `at` on and keeps them when they are proven
// to stand for `input`: the same CRC and hash as recorded, and inflating to exactly `input`.
// The record alone proves nothing: whoever can write the previous archive can write it too.
bool TakeOld(const OldBlock& old, const OldBytesReader& read, DeflaterCache& deflaters, const uint8_t* input,
             size_t inputSize, uint32_t crc, const StrongHash& hash, const std::vector<uint8_t>& dictionary, bool last,
             std::vector<uint8_t>& output, size_t at) {
  if (!read || old.crc != crc || old.hash != hash) return false;
  if (output.size() < at + old.compressedSize) output.resize(at + old.compressedSize);
  if (read(old.offset, output.data() + at, old.compressedSize) != old.compressedSize) return false;
  return deflaters.InflatesTo(output.data() + at, old.compressedSize, dictionary, input, inputSize, last);
}

}  // namespace

int EngineLevel(int level) {
  (void)level;
  return kIsalLevel;
}

struct DeflaterCache::Prover {
  inflate_state z;
  std::unique_ptr<uint8_t[]> out = std::make_unique_for_overwrite<uint8_t[]>(kProofChunk);
  static constexpr size_t kProofChunk = 0x10000;
};

DeflaterCache::DeflaterCache() = default;
DeflaterCache::~DeflaterCache() = default;

bool DeflaterCache::InflatesTo(const uint8_t* compressed, size_t compressedSize, const std::vector<uint8_t>& dictionary,
                               const uint8_t* expected, size_t expectedSize, bool last) {
  if (!prover_) prover_ = std::make_unique<Prover>();
  inflate_state& z = prover_->z;
  isal_inflate_init(&z);
  z.crc_flag = ISAL_DEFLATE;
  if (!dictionary.empty() &&
      isal_inflate_set_dict(&z, const_cast<uint8_t*>(dictionary.data()), static_cast<uint32_t>(dictionary.size())) !=
          ISAL_DECOMP_OK)
    return false;
  z.next_in = const_cast<uint8_t*>(compressed);
  z.avail_in = static_cast<uint32_t>(compressedSize);
  size_t done = 0;
  for (;;) {
    z.next_out = prover_->out.get();
    z.avail_out = static_cast<uint32_t>(Prover::kProofChunk);
    const uint32_t availIn = z.avail_in;
    if (isal_inflate(&z) < 0) return false;
    const size_t produced = Prover::kProofChunk - z.avail_out;
    if (produced > expectedSize - done || std::memcmp(prover_->out.get(), expected + done, produced) != 0) return false;
    done += produced;
    if (z.block_state == ISAL_BLOCK_FINISH) break;
    if (produced == 0 && z.avail_in == availIn) break;  // all input taken, nothing more to come
  }
  if (done != expectedSize || z.avail_in != 0) return false;
  // The last block ends the stream, with at most its last byte's padding after the end. Any
  // other stops before the next deflate block's header with no bits or bytes of it taken, so
  // that the next block's bytes, whoever made them, start where these end.
  if (last) return z.block_state == ISAL_BLOCK_FINISH && z.read_in_length < 8;
  return (z.block_state == ISAL_BLOCK_NEW_HDR || z.block_state == ISAL_BLOCK_HDR) && z.bfinal == 0 &&
         z.read_in_length == 0 && z.tmp_in_size == 0;
}

Deflater* DeflaterCache::For(int engineLevel) {
  if (!deflater_) deflater_ = std::make_unique<Deflater>();
  deflater_->Start(engineLevel);
  return deflater_.get();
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
  b.proven = false;
  if (b.fill) b.fill(b);
  if (b.pieces.empty()) {
    b.crc = Crc32(b.input.data(), b.inputSize);
    b.hash = StrongHashOf(b.input.data(), b.inputSize);
    if (b.crcOnly) {
      b.proven = b.old && TakeOld(*b.old, b.readOld, deflaters, b.input.data(), b.inputSize, b.crc, b.hash,
                                  b.dictionary, b.last, b.output, 0);
      if (b.proven) b.outputSize = b.old->compressedSize;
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
    p.hash = StrongHashOf(b.input.data() + at, p.inputSize);
    p.reused = p.old && TakeOld(*p.old, b.readOld, deflaters, b.input.data() + at, p.inputSize, p.crc, p.hash,
                                kNoDictionary, true, b.output, b.outputSize);
    p.refused = p.old && !p.reused && p.old->crc == p.crc;
    if (p.reused) {
      b.outputSize += p.old->compressedSize;
      p.outputSize = p.old->compressedSize;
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
  return std::min<size_t>(static_cast<size_t>(threads_) + 1, budget);
}

DeflateBlock* DeflatePool::Take(size_t inputBytes) {
  // The spare with the largest buffers that are not many times more than `inputBytes`: a
  // batch of small files that took a large block's buffers would keep them in memory beside
  // the large ones that the next large file then needs.
  auto best = spare_.end();
  for (auto it = spare_.begin(); it != spare_.end(); ++it) {
    const size_t capacity = (*it)->input.capacity();
    if (capacity > 4 * std::max<size_t>(inputBytes, 0x10000)) continue;
    if (best == spare_.end() || capacity > (*best)->input.capacity()) best = it;
  }
  if (best == spare_.end()) {
    blocks_.push_back(std::make_unique<DeflateBlock>());
    return blocks_.back().get();
  }
  DeflateBlock* b = *best;
  spare_.erase(best);
  return b;
}

void DeflatePool::GiveBack(DeflateBlock* block) {
  block->pieces.clear();
  block->fill = nullptr;
  block->task = nullptr;
  block->crcOnly = false;
  block->old.reset();
  block->readOld = nullptr;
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
