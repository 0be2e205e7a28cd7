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

}  // namespace

MemberResult WriteMember(IFile& archive, TDirItem& item, IFile* source, const MemberWriteOptions& options,
                         const MemberCallbacks& callbacks) {
  const std::wstring& component = options.componentName;
  EncodedName name = EncodeName(item.Name, options.oemNames);
  auto& cd = item.CentralDir;
  cd.genPurposeFlag = static_cast<uint16_t>((cd.genPurposeFlag & ~kFlagUtf8) | (name.utf8 ? kFlagUtf8 : 0));
  const PreparedMember* prepared = source ? nullptr : options.prepared;
  const bool folder = source == nullptr && prepared == nullptr;
  const uint64_t size = prepared ? prepared->size : folder ? 0 : source->Size();
  const bool always = options.zip64Mode == TZip64Mode::zmAlways;

  uint64_t headerPos = archive.Position();
  item.bHugeFile = false;
  item.SetLocalHeaderOffset(headerPos, always);
  bool escapeSize = !folder && (size >= kEscape32 || item.Zip64ExtInfo.uncompSize >= kEscape32 || always);
  if (escapeSize) item.bHugeFile = true;
  if (item.bHugeFile && options.zip64Mode == TZip64Mode::zmDisabled)
    throw EZipException(err::kZip64Disabled, {options.sourcePath}, component);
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

  // The Unicode name field goes into the local header and, built again from the name, into the
  // central one.
  item.RemoveExtraFields([](uint16_t id) { return id == kUnicodeFieldId || id == kReuseFieldId; });
  item.UnicodeFieldAt = -1;
  ByteWriter extra;
  // A member made ahead gets its final sizes and CRC at once: the same bytes as the patched
  // header, without going back to it.
  const bool known = prepared != nullptr;
  const uint32_t knownCrc = known ? prepared->crc : 0;
  const uint64_t knownWritten = known ? prepared->dataSize : 0;
  if (escapeSize && known) {
    extra.U16(kZip64FieldId);
    extra.U16(16);
    extra.U64(size);
    extra.U64(knownWritten);
  } else if (escapeSize) {
    extra.Zeros(20);  // filled in once the compressed size is known
  }
  size_t unicodeFieldBytes = 0;  // repeated in the central header
  if (options.unicodeNames) {
    TZipExtraFieldDataBlock block = UnicodeFieldOf(item.Name);
    unicodeFieldBytes = 4 + block.pData.size();
    extra.U16(block.headerID);
    extra.U16(static_cast<uint16_t>(block.pData.size()));
    extra.Raw(block.pData.data(), block.pData.size());
    item.UnicodeFieldAt = static_cast<int16_t>(item.Extras().Count());
  }
  // Lengths beyond their 16-bit fields are refused, never cut.
  if (name.bytes.size() > kEscape16 || extra.bytes.size() > kEscape16)
    throw EZipException(err::kPathTooLong, {options.sourcePath}, component);

  TZipLocalHeader h;
  h.extractVersion = cd.extractVersion;
  h.genPurposeFlag = cd.genPurposeFlag;
  h.compMethod = cd.compMethod;
  h.lastModTime = cd.lastModTime;
  h.lastModDate = cd.lastModDate;
  h.crc32 = known ? knownCrc : cd.crc32;
  h.compSize = known ? static_cast<uint32_t>(std::min<uint64_t>(knownWritten, kEscape32)) : 0;
  h.unCompSize = cd.unCompSize;
  h.nameLength = static_cast<uint16_t>(name.bytes.size());
  h.extraLength = static_cast<uint16_t>(extra.bytes.size());
  ByteWriter head;
  WriteLocalHeader(head, h);
  head.Raw(name.bytes.data(), name.bytes.size());
  head.Raw(extra.bytes.data(), extra.bytes.size());
  if (!callbacks.writeData(archive, head.bytes.data(), head.bytes.size())) return MemberResult::Cancelled;
  if (folder) return MemberResult::Done;

  // Member data.
  uint64_t processed = 0, written = 0;
  uint32_t crc = 0;
  std::vector<ReuseBlock> records;  // each block's CRC and compressed size, for the next backup
  const bool deflate = cd.compMethod == 8;
  const size_t block = std::min<uint64_t>(size, DeflateBlockSize(deflate ? item.CompressionMode : 0));
  std::optional<DeflatePool> serial;
  DeflatePool& pool = options.pool ? *options.pool : serial.emplace(1);
  if (prepared) {
    // Its progress event comes at its turn, as with one thread.
    if (!callbacks.beforeBlock(0, size)) return MemberResult::Cancelled;
    if (!callbacks.writeData(archive, prepared->data, prepared->dataSize)) return MemberResult::Cancelled;
    if (prepared->reused && options.reusedBytes) *options.reusedBytes += size;
    if (prepared->reused && options.copiedDataCrc) *options.copiedDataCrc = Crc32(prepared->data, prepared->dataSize);
    processed = size;
    crc = prepared->crc;
    written = prepared->dataSize;
    records.push_back({crc, static_cast<uint32_t>(written), prepared->hash});
  } else if (!deflate) {
    uint32_t running = kCrcInit;
    std::vector<uint8_t> in(block);
    while (processed < size) {
      if (!callbacks.beforeBlock(processed, size)) return MemberResult::Cancelled;
      size_t want = static_cast<size_t>(std::min<uint64_t>(block, size - processed));
      size_t got = source->Read(in.data(), want);
      processed += got;
      if (got < want) break;
      running = UpdateCrc32(running, in.data(), got);
      if (!callbacks.writeData(archive, in.data(), got)) return MemberResult::Cancelled;
      written += got;
    }
    crc = ~running;
  } else if (size > 0) {
    BlockQueue queue(pool);
    // Blocks are read and compressed ahead of the one being written, on the workers, but each
    // block's events, its read failure and its writes come in the same order as if one thread
    // did everything.
    const size_t window = pool.Window(block);
    uint64_t readTo = 0;        // bytes handed out for reading
    std::vector<uint8_t> tail;  // the end of the last block written: the next one's dictionary
    // Blocks are taken from the previous archive while each one, and all before it, has the
    // same bytes as there: its dictionary is then the same too, and so is its deflate output.
    std::optional<ReusableMember> reuse;
    if (options.previous) reuse = options.previous->Find(item);
    size_t blockNo = 0;
    uint64_t oldOffset = reuse ? reuse->dataOffset : 0;
    const OldBytesReader readOld = reuse ? options.previous->Reader() : OldBytesReader();
    struct Queued {
      size_t length;  // asked of the source
      std::optional<OldBlock> from;  // where its bytes lie in the previous archive
    };
    std::deque<Queued> queued;
    // A block that may be taken over: its length and place match the previous member's block;
    // the worker proves its old bytes against the file's, and its turn decides.
    auto ReusableBlock = [&](size_t length, bool last) -> std::optional<OldBlock> {
      const size_t index = blockNo++;
      if (!reuse || index >= reuse->blocks.size()) {
        reuse.reset();
        return std::nullopt;
      }
      const bool oldLast = index + 1 == reuse->blockCount;
      const uint64_t oldLength = oldLast ? reuse->size - index * uint64_t(block) : block;
      // A file of one block is taken whole only with its size and time unchanged.
      const bool allowed = reuse->blockCount > 1 || reuse->sameStamp;
      if (!allowed || length != oldLength || last != oldLast) {
        reuse.reset();
        return std::nullopt;
      }
      const ReuseBlock& record = reuse->blocks[index];
      const OldBlock at{record.crc, record.hash, oldOffset, record.compressedSize};
      oldOffset += at.compressedSize;
      return at;
    };
    bool copying = true;  // no block of this member has failed its check yet
    bool allCopied = true;
    uint32_t copiedCrc = kCrcInit;  // of the compressed bytes, while all are copied
    auto readAhead = [&]() {
      while (readTo < size && queue.Size() < window) {
        DeflateBlock* b = queue.Start(block);
        const uint64_t at = readTo;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(block, size - at));
        b->inputSize = want;
        b->level = item.CompressionMode;
        b->last = at + want >= size;
        const std::optional<OldBlock> from = ReusableBlock(want, b->last);
        queued.push_back({want, from});
        b->crcOnly = from.has_value();
        b->old = from;
        b->readOld = from ? readOld : OldBytesReader();
        // The worker reads the block and the 32 KiB before it, its dictionary; should the file
        // change between the two reads, the block is compressed again at its turn.
        b->fill = [source, at, want](DeflateBlock& d) {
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
        readTo += want;
        pool.Submit(b, size <= block);  // a one-block member is not worth a hand-over
      }
    };
    auto CompressHere = [&](DeflateBlock& b) {
      b.fill = nullptr;
      b.crcOnly = false;
      b.dictionary = tail;
      pool.Submit(&b, true);
      if (b.error) std::rethrow_exception(b.error);
      if (!b.ok) throw EZipException(err::kWriteError, {}, component);
    };
    while (processed < size) {
      if (!callbacks.beforeBlock(processed, size)) return MemberResult::Cancelled;
      readAhead();
      if (queue.Size() == 0) break;
      DeflateBlock& b = queue.Front();
      const Queued turn = queued.front();
      queued.pop_front();
      if (b.error) std::rethrow_exception(b.error);
      if (!b.ok) throw EZipException(err::kWriteError, {}, component);
      if (b.inputSize < turn.length) {
        processed += b.inputSize;  // the source came back short
        break;
      }
      std::optional<OldBlock> from = turn.from;
      if (from && (!copying || !b.proven || b.dictionary != tail)) {
        // Its bytes changed, or an earlier block's did and with them its dictionary, or the
        // old bytes do not stand for the file's: from here on the member is compressed, this
        // block at once. Old bytes with the file's CRC that fail the proof are reported.
        if (copying && b.crc == from->crc && b.dictionary == tail && options.reuseRefused) *options.reuseRefused = true;
        copying = false;
        reuse.reset();
        from.reset();
        CompressHere(b);
      } else if (!from && (b.crcOnly || b.dictionary != tail)) {
        CompressHere(b);
      }
      crc = processed == 0 ? b.crc : CombineCrc32(crc, b.crc, b.inputSize);
      processed += b.inputSize;
      uint32_t blockBytes = static_cast<uint32_t>(b.outputSize);
      if (from) {
        blockBytes = from->compressedSize;  // the proven old bytes, read into the output
        if (options.reusedBytes) *options.reusedBytes += b.inputSize;
        if (allCopied) copiedCrc = UpdateCrc32(copiedCrc, b.output.data(), blockBytes);
      } else {
        allCopied = false;
      }
      if (blockBytes && !callbacks.writeData(archive, b.output.data(), blockBytes)) return MemberResult::Cancelled;
      if (records.size() < kMaxReuseBlocks) records.push_back({b.crc, blockBytes, b.hash});
      written += blockBytes;
      const size_t keep = std::min(b.inputSize, kDeflateDictionary);
      tail.assign(b.input.data() + b.inputSize - keep, b.input.data() + b.inputSize);
      queue.Finish();
    }
    if (allCopied && processed == size && options.copiedDataCrc) *options.copiedDataCrc = ~copiedCrc;
  }
  if (processed != size)
    throw EZipException(err::kSourceShort, {std::to_wstring(size), std::to_wstring(processed)}, component);
  if (source && callbacks.sourceGrew) {
    const uint64_t now = source->Size();
    if (now > size) callbacks.sourceGrew(size, now);
  }

  if (options.keepReuseRecords && deflate && size > 0) {
    // The central extra fields share one 16-bit length: the Zip64 field at its largest and the
    // other fields leave the rest to the records.
    size_t used = 4 + 28 + 4 + unicodeFieldBytes;
    used += item.Extras().Bytes();
    if (used < kEscape16) item.AddExtraField(ReuseFieldOf(item.CompressionMode, records, kEscape16 - used));
  }

  // Patch the local header with what is known now.
  uint64_t endPos = archive.Position();
  cd.crc32 = size == 0 ? 0 : crc;
  if (size == 0) cd.compMethod = 0;
  item.Zip64ExtInfo.compSize = written;
  cd.compSize = written >= kEscape32 ? kEscape32 : static_cast<uint32_t>(written);
  h.crc32 = cd.crc32;
  h.compSize = cd.compSize;
  h.compMethod = cd.compMethod;
  if (known) return MemberResult::Done;
  if (!archive.Seek(headerPos)) throw EZipException(err::kWriteError, {}, component);
  PutHeader(archive, h, component);
  if (escapeSize) {
    ByteWriter z64;
    z64.U16(kZip64FieldId);
    z64.U16(16);
    z64.U64(size);
    z64.U64(written);
    if (!archive.Seek(headerPos + kLocalHeaderSize + name.bytes.size())) throw EZipException(err::kWriteError, {}, component);
    PutBytes(archive, z64, component);
  }
  if (!archive.Seek(endPos)) throw EZipException(err::kWriteError, {}, component);
  return MemberResult::Done;
}

}  // namespace brv::zip
