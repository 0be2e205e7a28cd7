#include "zip/member_reuse.hpp"

#include <algorithm>
#include <tuple>

#include "zip/block_deflate.hpp"
#include "zip/read_ahead.hpp"
#include "zip/zip_dir_manager.hpp"
#include "zip/zip_exception.hpp"
#include "zip/zip_records.hpp"

namespace brv::zip {
namespace {

// Raised when the layout of the field or the blocks changes, or the compressor's settings do
// (block_deflate.cpp): older records then go unused.
constexpr uint8_t kReuseFormat = 3;
constexpr size_t kFieldHead = 7;
constexpr size_t kRecordSize = 8 + std::tuple_size_v<StrongHash>;

int BlockShift(size_t blockSize) {
  int shift = 0;
  while ((size_t{1} << shift) < blockSize) ++shift;
  return shift;
}

struct ParsedField {
  int level = 0;
  std::vector<ReuseBlock> blocks;
};

// The compressor the blocks were made with, and its version: another one, or another
// version, may deflate the same bytes differently.
constexpr uint8_t kEngineIsal = 1;
constexpr uint16_t kEngineVersion = BRV_ISAL_VERSION;

// The field when it was written by this engine, with this compressor, in this format.
std::optional<ParsedField> ParseField(const TDirItem& item) {
  std::optional<TExtraFieldView> found;
  item.Extras().ForEach([&found](const TExtraFieldView& f) {
    if (!found && f.headerID == kReuseFieldId) found = f;
  });
  if (found) {
    const TExtraFieldView& d = *found;
    if (d.size < kFieldHead || (d.size - kFieldHead) % kRecordSize != 0) return std::nullopt;
    ByteReader r(d.data, d.size);
    const uint8_t format = r.U8();
    const int level = r.U8();
    const int shift = r.U8();
    const uint8_t engine = r.U8();
    const uint8_t engineLevel = r.U8();
    const uint16_t version = r.U16();
    if (format != kReuseFormat || engine != kEngineIsal || engineLevel != EngineLevel(level) ||
        version != kEngineVersion || level < 1 || level > 9 ||
        shift != BlockShift(DeflateBlockSize(level)))
      return std::nullopt;
    ParsedField parsed;
    parsed.level = level;
    parsed.blocks.resize((d.size - kFieldHead) / kRecordSize);
    for (ReuseBlock& b : parsed.blocks) {
      b.crc = r.U32();
      b.compressedSize = r.U32();
      for (uint8_t& byte : b.hash) byte = r.U8();
    }
    if (!r.ok) return std::nullopt;
    return parsed;
  }
  return std::nullopt;
}

}  // namespace

TZipExtraFieldDataBlock ReuseFieldOf(int level, const std::vector<ReuseBlock>& blocks, size_t maxBytes) {
  ByteWriter w;
  w.U8(kReuseFormat);
  w.U8(static_cast<uint8_t>(level));
  w.U8(static_cast<uint8_t>(BlockShift(DeflateBlockSize(level))));
  w.U8(kEngineIsal);
  w.U8(static_cast<uint8_t>(EngineLevel(level)));
  w.U16(kEngineVersion);
  const size_t room = maxBytes > kFieldHead ? (maxBytes - kFieldHead) / kRecordSize : 0;
  const size_t count = std::min({blocks.size(), kMaxReuseBlocks, room});
  for (size_t i = 0; i < count; ++i) {
    w.U32(blocks[i].crc);
    w.U32(blocks[i].compressedSize);
    w.Raw(blocks[i].hash.data(), blocks[i].hash.size());
  }
  TZipExtraFieldDataBlock field;
  field.headerID = kReuseFieldId;
  field.dataSize = static_cast<uint16_t>(w.bytes.size());
  field.pData = std::move(w.bytes);
  return field;
}

PreviousArchive::~PreviousArchive() = default;

std::unique_ptr<PreviousArchive> PreviousArchive::Open(IFileSystem& fs, const std::wstring& path, bool oemNames) {
  std::unique_ptr<PreviousArchive> previous(new PreviousArchive());
  previous->file_ = fs.Open(path, FileAccess::Read, FileShare::Read);
  if (!previous->file_) return nullptr;
  try {
    previous->dir_ = std::make_unique<TZipDirManager>(previous->file_.get(), std::wstring(), false);
    // No rebuilding from local headers: an archive without a sound directory offers nothing.
    if (!previous->dir_->HasCentralDirEnd(false)) return nullptr;
    previous->dir_->LoadDir(false, oemNames);
  } catch (const EZipException&) {
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  previous->dataLimit_ = std::min(previous->dir_->CentralDirOffset(), previous->file_->Size());
  // The members are taken in the order they lie there: one large read serves many headers
  // and small members instead of a seek and a read for each.
  previous->reader_ = std::make_unique<ReadAhead>(*previous->file_, previous->dataLimit_);
  previous->shared_ = fs.Open(path, FileAccess::Read, FileShare::Read);
  if (!previous->shared_) return nullptr;
  return previous;
}

const TDirItem* PreviousArchive::Lookup(const TDirItem& item) const {
  if (item.IsFolder()) return nullptr;
  const std::optional<size_t> at = dir_->Items().Find(item.Name);
  if (!at) return nullptr;
  const TDirItem& old = dir_->Items()[*at];
  if (old.IsFolder() || old.Name != item.Name || old.CentralDir.compMethod != 8 ||
      (old.CentralDir.genPurposeFlag & (kFlagEncrypted | kFlagDataDescriptor)) || old.UncompressedSize() == 0)
    return nullptr;
  return &old;
}

std::optional<OldBlock> PreviousArchive::WholeCandidate(const TDirItem& item) {
  const std::optional<ReusableMember> m = Find(item);
  if (!m || !m->sameStamp || m->blockCount != 1 || m->blocks.size() != 1) return std::nullopt;
  return OldBlock{m->blocks[0].crc, m->blocks[0].hash, m->dataOffset, m->blocks[0].compressedSize};
}

OldBytesReader PreviousArchive::Reader() {
  return [file = shared_.get(), limit = dataLimit_](uint64_t offset, uint8_t* buffer, size_t size) -> size_t {
    if (offset > limit || size > limit - offset) return 0;
    return file->ReadAt(offset, buffer, size);
  };
}

std::optional<ReusableMember> PreviousArchive::Find(const TDirItem& item) {
  const TDirItem* found = Lookup(item);
  if (!found) return std::nullopt;
  const TDirItem& old = *found;
  std::optional<ParsedField> field = ParseField(old);
  if (!field || field->level != item.CompressionMode) return std::nullopt;

  ReusableMember m;
  m.size = old.UncompressedSize();
  const uint64_t block = DeflateBlockSize(field->level);
  m.blockCount = (m.size + block - 1) / block;
  const uint64_t compSize = old.CompressedSize();
  if (field->blocks.empty() || field->blocks.size() > m.blockCount) return std::nullopt;
  if (m.blockCount == 1 && field->blocks[0].crc != old.CentralDir.crc32) return std::nullopt;
  uint64_t listed = 0;
  for (const ReuseBlock& b : field->blocks) listed += b.compressedSize;
  if (field->blocks.size() == m.blockCount ? listed != compSize : listed > compSize) return std::nullopt;

  // The data must lie where the local header says, wholly before the directory.
  uint8_t head[kLocalHeaderSize];
  const uint64_t headerPos = old.LocalHeaderOffset();
  if (headerPos >= dataLimit_ || !reader_->Seek(headerPos) || reader_->Read(head, sizeof head) != sizeof head)
    return std::nullopt;
  ByteReader r(head, sizeof head);
  const TZipLocalHeader local = ReadLocalHeader(r);
  if (local.signature != kLocalHeaderSig || local.compMethod != 8 || local.crc32 != old.CentralDir.crc32 ||
      (local.genPurposeFlag & (kFlagEncrypted | kFlagDataDescriptor)))
    return std::nullopt;
  m.dataOffset = headerPos + kLocalHeaderSize + local.nameLength + local.extraLength;
  if (m.dataOffset > dataLimit_ || compSize > dataLimit_ - m.dataOffset) return std::nullopt;
  m.sameStamp = m.size == item.Zip64ExtInfo.uncompSize && old.CentralDir.lastModTime == item.CentralDir.lastModTime &&
                old.CentralDir.lastModDate == item.CentralDir.lastModDate;
  m.blocks = std::move(field->blocks);
  return m;
}

}  // namespace brv::zip
