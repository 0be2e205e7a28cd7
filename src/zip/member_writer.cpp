#include <algorithm>
#include <deque>
#include <optional>
#include <memory>
#include <vector>

#include "common/codepage.hpp"
#include "zip/block_deflate.hpp"
#include "zip/crc32.hpp"
#include "zip/member_io.hpp"
#include "zip/member_reuse.hpp"
#include "zip/name_codec.hpp"
#include "zip/zip_exception.hpp"

namespace brv::zip {
namespace {

// The blocks of one member between reading and writing, oldest first. Blocks still being
// compressed are waited for before they go back, also when the member is given up.
class BlockQueue {
 public:
  explicit BlockQueue(DeflatePool& pool) : pool_(pool) {}
  ~BlockQueue() {
    for (DeflateBlock* b : blocks_) {
      pool_.Wait(b);
      pool_.GiveBack(b);
    }
  }
  size_t Size() const { return blocks_.size(); }
  DeflateBlock* Start(size_t inputBytes) {
    blocks_.push_back(pool_.Take(inputBytes));
    return blocks_.back();
  }
  DeflateBlock& Front() {
    pool_.Wait(blocks_.front());
    return *blocks_.front();
  }
  void Finish() {
    pool_.GiveBack(blocks_.front());
    blocks_.pop_front();
  }

 private:
  DeflatePool& pool_;
  std::deque<DeflateBlock*> blocks_;
};

void PutHeader(IFile& archive, const TZipLocalHeader& h, const std::wstring& component) {
  ByteWriter w;
  WriteLocalHeader(w, h);
  if (archive.Write(w.bytes.data(), w.bytes.size()) != w.bytes.size()) throw EZipException(err::kWriteError, {}, component);
}

void PutBytes(IFile& archive, const ByteWriter& w, const std::wstring& component) {
  if (archive.Write(w.bytes.data(), w.bytes.size()) != w.bytes.size()) throw EZipException(err::kWriteError, {}, component);
}

// The sizes, versions, method and flags the local and the central header share, set before the
// local header goes out; true when the sizes need the Zip64 field.
bool SetSharedFields(TDirItem& item, const EncodedName& name, uint64_t size, bool folder, uint64_t headerPos,
                     const MemberWriteOptions& options) {
  auto& cd = item.CentralDir;
  cd.genPurposeFlag = static_cast<uint16_t>((cd.genPurposeFlag & ~kFlagUtf8) | (name.utf8 ? kFlagUtf8 : 0));
  const bool always = options.zip64Mode == TZip64Mode::zmAlways;
  item.bHugeFile = false;
  item.SetLocalHeaderOffset(headerPos, always);
  const bool escapeSize = !folder && (size >= kEscape32 || item.Zip64ExtInfo.uncompSize >= kEscape32 || always);
  if (escapeSize) item.bHugeFile = true;
  if (item.bHugeFile && options.zip64Mode == TZip64Mode::zmDisabled)
    throw EZipException(err::kZip64Disabled, {options.sourcePath}, options.componentName);
  item.Zip64ExtInfo.uncompSize = size;
  cd.unCompSize = escapeSize ? kEscape32 : static_cast<uint32_t>(size);
  cd.compSize = 0;
  item.Zip64ExtInfo.compSize = 0;
  cd.versionMadeBy = cd.extractVersion = item.bHugeFile ? kVersionZip64 : kVersionDeflate;
  if (folder) {
    cd.compMethod = 0;
    cd.crc32 = 0;
    cd.genPurposeFlag = static_cast<uint16_t>(cd.genPurposeFlag | kFlagFolder);
  } else {
    cd.compMethod = item.CompressionMethod;
  }
  return escapeSize;
}

// The local header's extra fields. The Unicode name field goes into the local header and, built
// again from the name, into the central one; `unicodeFieldBytes` is its length there.
ByteWriter LocalExtraFields(TDirItem& item, bool escapeSize, const PreparedMember* prepared, uint64_t size,
                            const MemberWriteOptions& options, size_t& unicodeFieldBytes) {
  item.RemoveExtraFields([](uint16_t id) { return id == kUnicodeFieldId || id == kReuseFieldId; });
  item.UnicodeFieldAt = -1;
  ByteWriter extra;
  // A member made ahead gets its final sizes at once: the same bytes as the patched header,
  // without going back to it.
  if (escapeSize && prepared) {
    extra.U16(kZip64FieldId);
    extra.U16(16);
    extra.U64(size);
    extra.U64(prepared->dataSize);
  } else if (escapeSize) {
    extra.Zeros(20);  // filled in once the compressed size is known
  }
  unicodeFieldBytes = 0;
  if (options.unicodeNames) {
    TZipExtraFieldDataBlock block = UnicodeFieldOf(item.Name);
    unicodeFieldBytes = 4 + block.pData.size();
    extra.U16(block.headerID);
    extra.U16(static_cast<uint16_t>(block.pData.size()));
    extra.Raw(block.pData.data(), block.pData.size());
    item.UnicodeFieldAt = static_cast<int16_t>(item.Extras().Count());
  }
  return extra;
}

TZipLocalHeader LocalHeaderOf(const TDirItem& item, const EncodedName& name, const ByteWriter& extra,
                              const PreparedMember* prepared) {
  const auto& cd = item.CentralDir;
  TZipLocalHeader h;
  h.extractVersion = cd.extractVersion;
  h.genPurposeFlag = cd.genPurposeFlag;
  h.compMethod = cd.compMethod;
  h.lastModTime = cd.lastModTime;
  h.lastModDate = cd.lastModDate;
  // A member made ahead has its CRC and compressed size already.
  h.crc32 = prepared ? prepared->crc : cd.crc32;
  h.compSize = prepared ? static_cast<uint32_t>(std::min<uint64_t>(prepared->dataSize, kEscape32)) : 0;
  h.unCompSize = cd.unCompSize;
  h.nameLength = static_cast<uint16_t>(name.bytes.size());
  h.extraLength = static_cast<uint16_t>(extra.bytes.size());
  return h;
}

// What the member's data came to, for its headers and the next backup.
struct DataWritten {
  uint64_t processed = 0;  // read from the source
  uint64_t written = 0;    // written to the archive
  uint32_t crc = 0;
  std::vector<ReuseBlock> records;  // each block's CRC and compressed size, for the next backup
};

// A member made ahead: its data as it is. False when cancelled.
bool WritePrepared(IFile& archive, const PreparedMember& prepared, uint64_t size, const MemberWriteOptions& options,
                   const MemberCallbacks& callbacks, DataWritten& out) {
  // Its progress event comes at its turn, as with one thread.
  if (!callbacks.beforeBlock(0, size)) return false;
  if (!callbacks.writeData(archive, prepared.data, prepared.dataSize)) return false;
  if (prepared.reused && options.reusedBytes) *options.reusedBytes += size;
  if (prepared.reused && options.copiedDataCrc) *options.copiedDataCrc = Crc32(prepared.data, prepared.dataSize);
  out.processed = size;
  out.crc = prepared.crc;
  out.written = prepared.dataSize;
  out.records.push_back({out.crc, static_cast<uint32_t>(out.written), prepared.hash});
  return true;
}

// A stored member: the source's bytes in blocks of `block`. False when cancelled.
bool WriteStored(IFile& archive, IFile& source, uint64_t size, size_t block, const MemberCallbacks& callbacks,
                 DataWritten& out) {
  uint32_t running = kCrcInit;
  std::vector<uint8_t> in(block);
  while (out.processed < size) {
    if (!callbacks.beforeBlock(out.processed, size)) return false;
    size_t want = static_cast<size_t>(std::min<uint64_t>(block, size - out.processed));
    size_t got = source.Read(in.data(), want);
    out.processed += got;
    if (got < want) break;
    running = UpdateCrc32(running, in.data(), got);
    if (!callbacks.writeData(archive, in.data(), got)) return false;
    out.written += got;
  }
  out.crc = ~running;
  return true;
}

// A deflated member's data. Blocks are read and compressed ahead of the one being written, on
// the workers, but each block's events, its read failure and its writes come in the same order
// as if one thread did everything. Blocks are taken from the previous archive while each one,
// and all before it, has the same bytes as there: its dictionary is then the same too, and so is
// its deflate output.
class DeflatedData {
 public:
  DeflatedData(IFile& archive, IFile& source, TDirItem& item, uint64_t size, size_t block, DeflatePool& pool,
               const MemberWriteOptions& options, const MemberCallbacks& callbacks)
      : archive_(archive), source_(source), item_(item), size_(size), block_(block), pool_(pool), options_(options),
        callbacks_(callbacks), queue_(pool), window_(pool.Window(block)) {
    if (options.previous) reuse_ = options.previous->Find(item);
    oldOffset_ = reuse_ ? reuse_->dataOffset : 0;
    readOld_ = reuse_ ? options.previous->Reader() : OldBytesReader();
  }

  // False when cancelled.
  bool Write(DataWritten& out) {
    while (out.processed < size_) {
      if (!callbacks_.beforeBlock(out.processed, size_)) return false;
      ReadAhead();
      if (queue_.Size() == 0) break;
      DeflateBlock& b = queue_.Front();
      const Queued turn = queued_.front();
      queued_.pop_front();
      if (b.error) std::rethrow_exception(b.error);
      if (!b.ok) throw EZipException(err::kWriteError, {}, options_.componentName);
      if (b.inputSize < turn.length) {
        out.processed += b.inputSize;  // the source came back short
        break;
      }
      if (!WriteBlock(b, Settled(b, turn.from), out)) return false;
      queue_.Finish();
    }
    if (allCopied_ && out.processed == size_ && options_.copiedDataCrc) *options_.copiedDataCrc = ~copiedCrc_;
    return true;
  }

 private:
  struct Queued {
    size_t length;  // asked of the source
    std::optional<OldBlock> from;  // where its bytes lie in the previous archive
  };

  // A block that may be taken over: its length and place match the previous member's block;
  // the worker proves its old bytes against the file's, and its turn decides.
  std::optional<OldBlock> ReusableBlock(size_t length, bool last) {
    const size_t index = blockNo_++;
    if (!reuse_ || index >= reuse_->blocks.size()) {
      reuse_.reset();
      return std::nullopt;
    }
    const bool oldLast = index + 1 == reuse_->blockCount;
    const uint64_t oldLength = oldLast ? reuse_->size - index * uint64_t(block_) : block_;
    // A file of one block is taken whole only with its size and time unchanged.
    const bool allowed = reuse_->blockCount > 1 || reuse_->sameStamp;
    if (!allowed || length != oldLength || last != oldLast) {
      reuse_.reset();
      return std::nullopt;
    }
    const ReuseBlock& record = reuse_->blocks[index];
    const OldBlock at{record.crc, record.hash, oldOffset_, record.compressedSize};
    oldOffset_ += at.compressedSize;
    return at;
  }

  void ReadAhead() {
    while (readTo_ < size_ && queue_.Size() < window_) {
      DeflateBlock* b = queue_.Start(block_);
      const uint64_t at = readTo_;
      const size_t want = static_cast<size_t>(std::min<uint64_t>(block_, size_ - at));
      b->inputSize = want;
      b->level = item_.CompressionMode;
      b->last = at + want >= size_;
      const std::optional<OldBlock> from = ReusableBlock(want, b->last);
      queued_.push_back({want, from});
      b->crcOnly = from.has_value();
      b->old = from;
      b->readOld = from ? readOld_ : OldBytesReader();
      // The worker reads the block and the 32 KiB before it, its dictionary; should the file
      // change between the two reads, the block is compressed again at its turn.
      b->fill = [source = &source_, at, want](DeflateBlock& d) {
        const size_t dict = static_cast<size_t>(std::min<uint64_t>(at, kDeflateDictionary));
        d.dictionary.resize(dict);
        if (d.input.size() < want) d.input.resize(want);
        const size_t gotDict = dict ? source->ReadAt(at - dict, d.dictionary.data(), dict) : 0;
        d.inputSize = source->ReadAt(at, d.input.data(), want);
        if (d.inputSize != want || gotDict != dict) {
          d.crcOnly = true;
          d.old.reset();
        }
      };
      readTo_ += want;
      pool_.Submit(b, size_ <= block_);  // a one-block member is not worth a hand-over
    }
  }

  void CompressHere(DeflateBlock& b) {
    b.fill = nullptr;
    b.crcOnly = false;
    b.dictionary = tail_;
    pool_.Submit(&b, true);
    if (b.error) std::rethrow_exception(b.error);
    if (!b.ok) throw EZipException(err::kWriteError, {}, options_.componentName);
  }

  // Where the block's bytes come from at its turn: the previous archive's, or compressed now.
  std::optional<OldBlock> Settled(DeflateBlock& b, std::optional<OldBlock> from) {
    if (from && (!copying_ || !b.proven || b.dictionary != tail_)) {
      // Its bytes changed, or an earlier block's did and with them its dictionary, or the
      // old bytes do not stand for the file's: from here on the member is compressed, this
      // block at once. Old bytes with the file's CRC that fail the proof are reported.
      if (copying_ && b.crc == from->crc && b.dictionary == tail_ && options_.reuseRefused) *options_.reuseRefused = true;
      copying_ = false;
      reuse_.reset();
      from.reset();
      CompressHere(b);
    } else if (!from && (b.crcOnly || b.dictionary != tail_)) {
      CompressHere(b);
    }
    return from;
  }

  // False when cancelled.
  bool WriteBlock(DeflateBlock& b, const std::optional<OldBlock>& from, DataWritten& out) {
    out.crc = out.processed == 0 ? b.crc : CombineCrc32(out.crc, b.crc, b.inputSize);
    out.processed += b.inputSize;
    uint32_t blockBytes = static_cast<uint32_t>(b.outputSize);
    if (from) {
      blockBytes = from->compressedSize;  // the proven old bytes, read into the output
      if (options_.reusedBytes) *options_.reusedBytes += b.inputSize;
      if (allCopied_) copiedCrc_ = UpdateCrc32(copiedCrc_, b.output.data(), blockBytes);
    } else {
      allCopied_ = false;
    }
    if (blockBytes && !callbacks_.writeData(archive_, b.output.data(), blockBytes)) return false;
    if (out.records.size() < kMaxReuseBlocks) out.records.push_back({b.crc, blockBytes, b.hash});
    out.written += blockBytes;
    const size_t keep = std::min(b.inputSize, kDeflateDictionary);
    tail_.assign(b.input.data() + b.inputSize - keep, b.input.data() + b.inputSize);
    return true;
  }

  IFile& archive_;
  IFile& source_;
  TDirItem& item_;
  const uint64_t size_;
  const size_t block_;
  DeflatePool& pool_;
  const MemberWriteOptions& options_;
  const MemberCallbacks& callbacks_;
  // Declared first of what it owns, so that its blocks are waited for after everything else is gone.
  BlockQueue queue_;
  const size_t window_;
  uint64_t readTo_ = 0;        // bytes handed out for reading
  std::vector<uint8_t> tail_;  // the end of the last block written: the next one's dictionary
  std::optional<ReusableMember> reuse_;
  size_t blockNo_ = 0;
  uint64_t oldOffset_ = 0;
  OldBytesReader readOld_;
  std::deque<Queued> queued_;
  bool copying_ = true;  // no block of this member has failed its check yet
  bool allCopied_ = true;
  uint32_t copiedCrc_ = kCrcInit;  // of the compressed bytes, while all are copied
};

// The source gave all it had said it would; one that grew meanwhile is reported.
void CheckSourceRead(IFile* source, uint64_t size, uint64_t processed, const MemberWriteOptions& options,
                     const MemberCallbacks& callbacks) {
  if (processed != size)
    throw EZipException(err::kSourceShort, {std::to_wstring(size), std::to_wstring(processed)}, options.componentName);
  if (source && callbacks.sourceGrew) {
    const uint64_t now = source->Size();
    if (now > size) callbacks.sourceGrew(size, now);
  }
}

// The central extra fields share one 16-bit length: the Zip64 field at its largest and the
// other fields leave the rest to the reuse records.
void KeepReuseRecords(TDirItem& item, size_t unicodeFieldBytes, const std::vector<ReuseBlock>& records) {
  size_t used = 4 + 28 + 4 + unicodeFieldBytes;
  used += item.Extras().Bytes();
  if (used < kEscape16) item.AddExtraField(ReuseFieldOf(item.CompressionMode, records, kEscape16 - used));
}

// Writes the local header again at `headerPos`, with what is known now, and goes back to the end.
void PatchLocalHeader(IFile& archive, uint64_t headerPos, const TZipLocalHeader& h, size_t nameBytes, bool escapeSize,
                      uint64_t size, uint64_t written, const std::wstring& component) {
  const uint64_t endPos = archive.Position();
  if (!archive.Seek(headerPos)) throw EZipException(err::kWriteError, {}, component);
  PutHeader(archive, h, component);
  if (escapeSize) {
    ByteWriter z64;
    z64.U16(kZip64FieldId);
    z64.U16(16);
    z64.U64(size);
    z64.U64(written);
    if (!archive.Seek(headerPos + kLocalHeaderSize + nameBytes)) throw EZipException(err::kWriteError, {}, component);
    PutBytes(archive, z64, component);
  }
  if (!archive.Seek(endPos)) throw EZipException(err::kWriteError, {}, component);
}

}  // namespace

MemberResult WriteMember(IFile& archive, TDirItem& item, IFile* source, const MemberWriteOptions& options,
                         const MemberCallbacks& callbacks) {
  const std::wstring& component = options.componentName;
  EncodedName name = EncodeName(item.Name, options.oemNames);
  auto& cd = item.CentralDir;
  const PreparedMember* prepared = source ? nullptr : options.prepared;
  const bool folder = source == nullptr && prepared == nullptr;
  const uint64_t size = prepared ? prepared->size : folder ? 0 : source->Size();

  const uint64_t headerPos = archive.Position();
  const bool escapeSize = SetSharedFields(item, name, size, folder, headerPos, options);
  size_t unicodeFieldBytes = 0;  // repeated in the central header
  const ByteWriter extra = LocalExtraFields(item, escapeSize, prepared, size, options, unicodeFieldBytes);
  // Lengths beyond their 16-bit fields are refused, never cut.
  if (name.bytes.size() > kEscape16 || extra.bytes.size() > kEscape16)
    throw EZipException(err::kPathTooLong, {options.sourcePath}, component);
  TZipLocalHeader h = LocalHeaderOf(item, name, extra, prepared);
  ByteWriter head;
  WriteLocalHeader(head, h);
  head.Raw(name.bytes.data(), name.bytes.size());
  head.Raw(extra.bytes.data(), extra.bytes.size());
  if (!callbacks.writeData(archive, head.bytes.data(), head.bytes.size())) return MemberResult::Cancelled;
  if (folder) return MemberResult::Done;

  DataWritten data;
  const bool deflate = cd.compMethod == 8;
  const size_t block = std::min<uint64_t>(size, DeflateBlockSize(deflate ? item.CompressionMode : 0));
  std::optional<DeflatePool> serial;
  DeflatePool& pool = options.pool ? *options.pool : serial.emplace(1);
  if (prepared) {
    if (!WritePrepared(archive, *prepared, size, options, callbacks, data)) return MemberResult::Cancelled;
  } else if (!deflate) {
    if (!WriteStored(archive, *source, size, block, callbacks, data)) return MemberResult::Cancelled;
  } else if (size > 0) {
    if (!DeflatedData(archive, *source, item, size, block, pool, options, callbacks).Write(data))
      return MemberResult::Cancelled;
  }
  CheckSourceRead(source, size, data.processed, options, callbacks);
  if (options.keepReuseRecords && deflate && size > 0) KeepReuseRecords(item, unicodeFieldBytes, data.records);

  cd.crc32 = size == 0 ? 0 : data.crc;
  if (size == 0) cd.compMethod = 0;
  item.Zip64ExtInfo.compSize = data.written;
  cd.compSize = data.written >= kEscape32 ? kEscape32 : static_cast<uint32_t>(data.written);
  if (prepared) return MemberResult::Done;
  h.crc32 = cd.crc32;
  h.compSize = cd.compSize;
  h.compMethod = cd.compMethod;
  PatchLocalHeader(archive, headerPos, h, name.bytes.size(), escapeSize, size, data.written, component);
  return MemberResult::Done;
}

}  // namespace brv::zip
