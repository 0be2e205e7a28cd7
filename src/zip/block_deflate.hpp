#pragma once
// Deflating a member in fixed blocks that can be compressed on several threads. Each block is
// deflated on its own with the previous block's last 32 KiB as preset dictionary and ends on a
// byte boundary, so the joined output is one ordinary deflate stream whose bytes do not depend
// on which thread did the work, or on how many there are.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <optional>
#include <vector>

#include "zip/strong_hash.hpp"

namespace brv::zip {

inline constexpr size_t kDeflateDictionary = 32768;
inline constexpr int kMaxCompressionThreads = 16;

// The bytes read, and deflated, at a time for a member of the given compression level.
size_t DeflateBlockSize(int level);

// Where a block's compressed bytes lie in the previous archive, and what its input had.
struct OldBlock {
  uint32_t crc = 0;
  StrongHash hash{};
  uint64_t offset = 0;
  uint32_t compressedSize = 0;
};

// Reads the previous archive's bytes at an offset; any thread may call it.
using OldBytesReader = std::function<size_t(uint64_t offset, uint8_t* buffer, size_t size)>;

// One whole small file inside a batch: its bytes follow the previous piece's in the batch's
// input, and its deflate stream follows the previous one's in the output.
struct DeflatePiece {
  size_t inputSize = 0;
  bool present = true;  // false: the file could not be read, and the piece holds nothing
  size_t outputBegin = 0;
  size_t outputSize = 0;
  uint32_t crc = 0;
  StrongHash hash{};
  // A file whose previous version may be taken over: with the same CRC and hash, and when the
  // old bytes inflate to exactly this input, they are its output instead of a new deflate.
  std::optional<OldBlock> old;
  bool reused = false;
  bool refused = false;  // the old bytes had its CRC but did not stand for it
};

struct DeflateBlock {
  // Input.
  int level = 1;
  bool last = false;  // ends the stream
  std::vector<uint8_t> input;
  size_t inputSize = 0;
  std::vector<uint8_t> dictionary;
  // When not empty, the input is several whole files, each deflated as a stream of its own;
  // one hand-over to a worker then serves many tiny files.
  std::vector<DeflatePiece> pieces;
  // When set, gathers the input on the thread that compresses, just before: small files are
  // then opened and read by the workers too.
  std::function<void(DeflateBlock&)> fill;
  // Only summed, not deflated: its output may come from the previous archive. Also set by a
  // `fill` that came back short, whose block is then dropped.
  bool crcOnly = false;
  // The previous archive's version of this block, taken as its output when proven (below).
  std::optional<OldBlock> old;
  OldBytesReader readOld;
  // When set, the work to do instead of compressing: other jobs for the same threads.
  std::function<void()> task;
  // Result.
  std::vector<uint8_t> output;
  size_t outputSize = 0;
  uint32_t crc = 0;  // complemented CRC-32 of the input
  StrongHash hash{};  // of the input
  // The old block had this input's CRC and hash, and its bytes, read into `output`, inflate
  // with `dictionary` before them to exactly this input.
  bool proven = false;
  bool ok = false;
  // What a worker caught while filling or compressing, for the owner to raise in its turn:
  // an exception leaving a worker would end the program.
  std::exception_ptr error;
  bool done = true;  // false from Submit until compressed; guarded by the pool's lock
};

struct Deflater;

// The members are deflated by ISA-L at one level whatever the level asked for: its level 3
// makes archives as small as zlib's level 1 in a fraction of the time, and its other levels
// are either larger or no smaller.
inline constexpr int kIsalLevel = 3;
// The ISA-L level that a member of compression level `level` is deflated with.
int EngineLevel(int level);

// One compressor with its work buffer, started afresh for each stream: allocating them for
// each of 100,000 small files costs more than compressing them. Owned by the one thread that
// uses it and freed before that thread ends, never left to the runtime's thread-exit cleanup.
class DeflaterCache {
 public:
  DeflaterCache();
  ~DeflaterCache();
  DeflaterCache(const DeflaterCache&) = delete;
  DeflaterCache& operator=(const DeflaterCache&) = delete;

  // The compressor, ready for a new stream at ISA-L level `engineLevel`.
  Deflater* For(int engineLevel);
  // Whether `compressed` inflates, after `dictionary`, to exactly `expected`, ending the
  // stream when `last` and on a byte boundary before more data otherwise.
  bool InflatesTo(const uint8_t* compressed, size_t compressedSize, const std::vector<uint8_t>& dictionary,
                  const uint8_t* expected, size_t expectedSize, bool last);

 private:
  struct Prover;
  std::unique_ptr<Deflater> deflater_;
  std::unique_ptr<Prover> prover_;
};

// Deflates `block` (each of its pieces, when it has them) on the calling thread, with that
// thread's compressors.
void CompressBlock(DeflateBlock& block, DeflaterCache& deflaters);

// Joins the CRC of a block that follows `before` (both complemented); a block is far below
// the 2 GiB that zlib's length type holds everywhere.
uint32_t CombineCrc32(uint32_t before, uint32_t after, size_t afterLength);

// Starts one thread running `work`; throws when the system cannot start it.
using ThreadStarter = std::function<std::thread(std::function<void()> work)>;
std::thread StartThread(std::function<void()> work);

// Worker threads that compress blocks, and the blocks themselves, kept for reuse so that a
// large file costs no allocation per block. With one thread nothing runs in the background:
// blocks are compressed by the caller as they are taken.
class DeflatePool {
 public:
  // Throws when a worker cannot be started, after the ones already started have ended.
  explicit DeflatePool(int threads, const ThreadStarter& start = StartThread);
  ~DeflatePool();
  DeflatePool(const DeflatePool&) = delete;
  DeflatePool& operator=(const DeflatePool&) = delete;

  int Threads() const { return threads_; }
  // Blocks read ahead of the one being written: a few per worker, within a fixed memory budget.
  size_t Window(size_t blockSize) const;

  // A block for about `inputBytes` of input (0: none), a spare one when one fits.
  DeflateBlock* Take(size_t inputBytes);
  void GiveBack(DeflateBlock* block);
  // Starts compressing `block`; at once on this thread with one thread or when `here`.
  // Only the thread that owns the pool submits.
  void Submit(DeflateBlock* block, bool here = false);
  void Wait(DeflateBlock* block);

 private:
  void Work();
  void Stop();

  int threads_;
  DeflaterCache ownerDeflaters_;  // for the blocks compressed on the owner's thread
  std::vector<std::unique_ptr<DeflateBlock>> blocks_;
  std::vector<DeflateBlock*> spare_;
  std::mutex lock_;
  std::condition_variable queued_;
  std::condition_variable finished_;
  std::deque<DeflateBlock*> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace brv::zip
