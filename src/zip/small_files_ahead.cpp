#include "zip/small_files_ahead.hpp"

#include "zip/block_deflate.hpp"

namespace brv::zip {
namespace {

// Input read ahead in all, and files: with the compressed copies, a few MiB whatever the tree.
constexpr size_t kAheadBytes = 1u << 20;
constexpr size_t kAheadFiles = 1024;
// One batch goes to one worker: large enough that a hand-over is not dearer than deflating
// tiny files, small enough that the workers share the files ahead.
constexpr size_t kBatchBytes = 64u << 10;
constexpr size_t kBatchFiles = 64;

}  // namespace

SmallFilesAhead::~SmallFilesAhead() {
  for (Batch& b : batches_) {
    pool_.Wait(b.block);
    pool_.GiveBack(b.block);
  }
}

bool SmallFilesAhead::Hungry() const { return bytesAhead_ < kAheadBytes / 2 && files_.size() < kAheadFiles / 2; }

bool SmallFilesAhead::Full() const { return bytesAhead_ >= kAheadBytes || files_.size() >= kAheadFiles; }

void SmallFilesAhead::Add(const std::wstring& path, int level, uint64_t size, std::optional<OldBlock> old) {
  if (gathering_ && batches_.back().block->level != level) Send();
  if (!gathering_) {
    DeflateBlock* b = pool_.Take(kBatchBytes);
    b->level = level;
    b->last = true;
    b->inputSize = 0;
    b->dictionary.clear();
    b->pieces.clear();
    b->readOld = readOld_;
    batches_.emplace_back();
    batches_.back().block = b;
    gathering_ = true;
  }
  Batch& batch = batches_.back();
  const size_t n = static_cast<size_t>(size);
  DeflatePiece piece;
  piece.inputSize = n;
  piece.old = old;
  batch.block->pieces.push_back(piece);
  batch.paths.push_back(path);
  files_.push_back({path, batch.block, batch.block->pieces.size() - 1, n});
  ++batch.files;
  batch.bytes += n;
  bytesAhead_ += n;
  if (batch.bytes >= kBatchBytes || batch.files >= kBatchFiles) Send();
}

void SmallFilesAhead::Send() {
  if (!gathering_) return;
  gathering_ = false;
  Batch& batch = batches_.back();
  // Read on the worker: a file counts only when it opens, still has its listed size, and
  // yields all of it; any other is left out and read at its turn. So is a whole batch whose
  // reading threw: the owner meets the same fault at that file's turn, as with one thread.
  batch.block->fill = [this, paths = std::move(batch.paths), bytes = batch.bytes](DeflateBlock& b) {
    if (b.input.size() < bytes) b.input.resize(bytes);
    size_t at = 0;
    for (size_t i = 0; i < b.pieces.size(); ++i) {
      DeflatePiece& p = b.pieces[i];
      auto source = fs_.Open(paths[i], FileAccess::Read, share_);
      // One that grew while read is left to its turn too, where its growth is reported.
      if (source && source->Size() == p.inputSize && source->Read(b.input.data() + at, p.inputSize) == p.inputSize &&
          source->Size() == p.inputSize) {
        at += p.inputSize;
      } else {
        p.present = false;
        p.inputSize = 0;
      }
    }
    b.inputSize = at;
  };
  pool_.Submit(batch.block);
}

std::optional<PreparedMember> SmallFilesAhead::Take(const std::wstring& path) {
  // Batches whose files have all been written go back to the pool.
  while (!batches_.empty() && batches_.front().taken == batches_.front().files && !(gathering_ && batches_.size() == 1)) {
    pool_.Wait(batches_.front().block);
    pool_.GiveBack(batches_.front().block);
    batches_.pop_front();
  }
  if (files_.empty() || files_.front().path != path) return std::nullopt;
  File file = files_.front();
  files_.pop_front();
  if (gathering_ && batches_.back().block == file.batch) Send();
  Batch* batch = nullptr;
  for (Batch& b : batches_)
    if (b.block == file.batch) batch = &b;
  ++batch->taken;
  DeflateBlock& b = *file.batch;
  bytesAhead_ -= file.size;
  pool_.Wait(&b);
  const DeflatePiece& p = b.pieces[file.piece];
  // A batch zlib refused is read again at its turn, where the failure is reported as ever.
  if (!b.ok || !p.present) return std::nullopt;
  PreparedMember m;
  m.size = p.inputSize;
  m.crc = p.crc;
  m.data = b.output.data() + p.outputBegin;
  m.dataSize = p.outputSize;
  m.hash = p.hash;
  m.reused = p.reused;
  m.reuseRefused = p.refused;
  return m;
}

}  // namespace brv::zip
