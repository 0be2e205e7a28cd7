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
  previous->oemNames_ = oemNames;
  previous->file_ = fs.Open(path, FileAccess::Read, FileShare::Read);
  if (!previous->file_) return nullptr;
  try {
    if (!previous->IndexDirectory(fs, path)) return nullptr;
  } catch (const EZipException&) {
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // The members are taken in the order they lie there: one large read serves many headers
  // and small members instead of a seek and a read for each.
  previous->reader_ = std::make_unique<ReadAhead>(*previous->file_, previous->dataLimit_);
  previous->shared_ = fs.Open(path, FileAccess::Read, FileShare::Read);
  if (!previous->shared_) return nullptr;
  return previous;
}

// Reads the directory once, with the checks of any archive's loading, keeping only where each
// header lies. No rebuilding from local headers: an archive without a sound directory offers
// nothing, and neither does one whose members do not lie where its directory says.
bool PreviousArchive::IndexDirectory(IFileSystem& fs, const std::wstring& path) {
  TZipDirManager dir(file_.get(), std::wstring(), false);
  if (!dir.HasCentralDirEnd(false)) return false;
  uint64_t start = 0, count = 0;
  if (!dir.LocateDir(start, directoryEnd_, count)) return false;
  // Places in the directory are held in 32 bits.
  if (directoryEnd_ - start > UINT32_MAX) return false;
  directoryStart_ = start;
  index_.reserve(static_cast<size_t>(count));
  directory_ = fs.Open(path, FileAccess::Read, FileShare::Read);
  if (!directory_) return false;
  // Headers are asked for in about the order they lie in; a small buffer serves that.
  directoryReader_ = std::make_unique<ReadAhead>(*directory_, directoryEnd_, 64 * 1024);
  const uint64_t fileSize = file_->Size();
  dataLimit_ = std::min(start, fileSize);
  uint64_t at = start;
  TZipDirManager::CentralScratch scratch;
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  uint64_t total = 0;
  for (uint64_t n = 0; n < count; ++n) {
    const uint64_t headerAt = at;
    TDirItem item;
    if (!ReadEntryAt(at, scratch, item)) return false;
    total += item.CompressedSize();
    if (total > fileSize) return false;
    if (n == 0) {
      uint8_t sig[4];
      if (file_->ReadAt(item.LocalHeaderOffset(), sig, 4) != 4 || sig[0] != 0x50 || sig[1] != 0x4B ||
          sig[2] != 0x03 || sig[3] != 0x04)
        return false;
    }
    // Members whose data overlap are refused as in any archive.
    if (item.CompressedSize() > 0) {
      const uint64_t from = item.LocalHeaderOffset();
      const uint64_t length = kLocalHeaderSize + item.CompressedSize();
      ranges.emplace_back(from, from > UINT64_MAX - length ? UINT64_MAX : from + length);
    }
    index_.push_back({TZipDirArray::KeyHash(item.Name), static_cast<uint32_t>(headerAt - start)});
  }
  std::sort(ranges.begin(), ranges.end());
  for (size_t k = 1; k < ranges.size(); ++k)
    if (ranges[k].first < ranges[k - 1].second) return false;
  // Stable, so that among equal names the first is met first.
  std::stable_sort(index_.begin(), index_.end(), [](const Indexed& a, const Indexed& b) { return a.hash < b.hash; });
  return true;
}

// Reads the central header at `at`, never past the directory, and moves `at` behind it.
bool PreviousArchive::ReadEntryAt(uint64_t& at, TZipDirManager::CentralScratch& scratch, TDirItem& item) {
  if (!directoryReader_->Seek(at)) return false;
  const auto read = [this, &at](void* out, size_t n) {
    if (n > directoryEnd_ - std::min(directoryEnd_, at)) return false;
    if (directoryReader_->Read(out, n) != n) return false;
    at += n;
    return true;
  };
  return TZipDirManager::ReadCentralEntry(read, oemNames_, scratch, item);
}

// The first entry whose name the name index takes for the file's, when it is the file's
// exactly. Names of one hash are few; an archive made to hold many of them is given up on
// after a few, instead of reading them all for every file.
std::optional<TDirItem> PreviousArchive::Lookup(const TDirItem& item) {
  constexpr int kMaxSameHash = 16;
  if (item.IsFolder()) return std::nullopt;
  const std::wstring name = item.Name.Wide();
  const uint32_t hash = TZipDirArray::KeyHash(name);
  auto at = std::lower_bound(index_.begin(), index_.end(), hash,
                             [](const Indexed& e, uint32_t h) { return e.hash < h; });
  for (int tried = 0; at != index_.end() && at->hash == hash && tried < kMaxSameHash; ++at, ++tried) {
    TDirItem old;
    uint64_t headerAt = directoryStart_ + at->headerAt;
    TZipDirManager::CentralScratch scratch;
    if (!ReadEntryAt(headerAt, scratch, old)) return std::nullopt;
    if (!TZipDirArray::SameKey(old.Name.Wide(), name)) continue;
    if (old.IsFolder() || !(old.Name == name) || old.CentralDir.compMethod != 8 ||
        (old.CentralDir.genPurposeFlag & (kFlagEncrypted | kFlagDataDescriptor)) || old.UncompressedSize() == 0)
      return std::nullopt;
    return old;
  }
  return std::nullopt;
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
  const std::optional<TDirItem> found = Lookup(item);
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
