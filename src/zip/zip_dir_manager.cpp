#include "zip/zip_dir_manager.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "common/codepage.hpp"
#include "zip/crc32.hpp"
#include "zip/name_codec.hpp"
#include "zip/zip_exception.hpp"

namespace brv::zip {
namespace {

constexpr size_t kEndSearchWindow = 65600;

// Reads a stretch of the archive sequentially through a buffer, refusing to pass `limit`.
class BoundedReader {
 public:
  BoundedReader(IFile& file, uint64_t start, uint64_t limit) : file_(file), pos_(start), limit_(limit) {}
  bool Read(void* out, size_t n) {
    if (n > limit_ - std::min(limit_, pos_)) return false;
    auto* dst = static_cast<uint8_t*>(out);
    while (n > 0) {
      if (bufPos_ == buf_.size()) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(kChunk, limit_ - pos_));
        buf_.resize(want);
        if (!file_.Seek(pos_) || file_.Read(buf_.data(), want) != want) return false;
        bufPos_ = 0;
      }
      size_t take = std::min(n, buf_.size() - bufPos_);
      std::copy_n(buf_.data() + bufPos_, take, dst);
      bufPos_ += take;
      pos_ += take;
      dst += take;
      n -= take;
    }
    return true;
  }
  bool Bytes(size_t n, std::vector<uint8_t>& out) {
    out.resize(n);
    return n == 0 || Read(out.data(), n);
  }

 private:
  static constexpr size_t kChunk = 65536;
  IFile& file_;
  uint64_t pos_;
  uint64_t limit_;
  std::vector<uint8_t> buf_;
  size_t bufPos_ = 0;
};

bool ReadAt(IFile& f, uint64_t pos, void* out, size_t n) { return f.Seek(pos) && f.Read(out, n) == n; }

// Where the four signature bytes "PK" `b2` `b3` next start in `data`, or `size`. The search
// runs through memchr: a byte-by-byte loop costs several times as much, most of all in the
// checked builds that instrument every comparison.
size_t FindSignature(const uint8_t* data, size_t size, uint8_t b2, uint8_t b3) {
  size_t i = 0;
  while (size >= 4 && i <= size - 4) {
    const void* p = std::memchr(data + i, 0x50, size - 3 - i);
    if (!p) break;
    i = static_cast<size_t>(static_cast<const uint8_t*>(p) - data);
    if (data[i + 1] == 0x4B && data[i + 2] == b2 && data[i + 3] == b3) return i;
    ++i;
  }
  return size;
}

// Applies a Zip64 field's values to the escaped 32-bit fields of an entry.
void ApplyZip64Field(TDirItem& item, const std::vector<uint8_t>& data) {
  ByteReader r(data.data(), data.size());
  if (item.CentralDir.unCompSize == kEscape32) item.Zip64ExtInfo.uncompSize = r.U64();
  if (item.CentralDir.compSize == kEscape32) item.Zip64ExtInfo.compSize = r.U64();
  if (item.CentralDir.relOffsetLH == kEscape32) item.Zip64ExtInfo.relOffsetLH = r.U64();
  if (item.CentralDir.diskNumberStart == kEscape16) item.Zip64ExtInfo.diskNumberStart = r.U16();
  item.bHugeFile = true;
}

// Info-ZIP's Unicode Path field (version 1, CRC of the name bytes, UTF-8 name): Info-ZIP and
// others store UTF-8 names this way without flag bit 11. A stale CRC means the field is ignored.
constexpr uint16_t kInfoZipUnicodePathId = 0x7075;
void ApplyInfoZipUnicodePath(TDirItem& item, const TZipExtraFieldDataBlock& block, const std::vector<uint8_t>& name) {
  if (block.pData.size() < 5 || block.pData[0] != 1) return;
  ByteReader r(block.pData.data() + 1, 4);
  if (r.U32() != Crc32(name.data(), name.size())) return;
  std::string_view utf8(reinterpret_cast<const char*>(block.pData.data() + 5), block.pData.size() - 5);
  if (IsValidUtf8(utf8)) item.Name = Utf8ToWide(utf8);
}

}  // namespace

TZipDirManager::TZipDirManager(IFile* stream, std::wstring componentName, bool)
    : stream_(stream), componentName_(std::move(componentName)) {}

void TZipDirManager::Raise(int nativeError) const { throw EZipException(nativeError, {}, componentName_); }

bool TZipDirManager::HasCentralDirEnd(bool openCorrupted) {
  bool found = FindCentralDirEnd();
  return found || openCorrupted;
}

bool TZipDirManager::FindCentralDirEnd() {
  endFound_ = false;
  uint64_t size = stream_->Size();
  size_t window = static_cast<size_t>(std::min<uint64_t>(size, kEndSearchWindow));
  if (window < kEndSize) return false;
  // The record starting at `at` in `buf`, which holds the file from `base` on, if it holds up.
  auto accept = [&](const uint8_t* buf, uint64_t base, size_t at) {
    if (buf[at] != 0x50 || buf[at + 1] != 0x4B || buf[at + 2] != 0x05 || buf[at + 3] != 0x06) return false;
    ByteReader r(buf + at, kEndSize);
    TZipCentralDirEnd e = ReadEnd(r);
    uint64_t past = base + at + kEndSize;  // offset just past the 22 bytes
    bool ok = e.startDiskNumber <= e.diskNumber && e.entriesOnDisk <= e.entriesCentralDir &&
              (e.centralDirSize == kEscape32 || e.centralDirSize < past) &&
              (e.startDiskNumber < e.diskNumber || e.offsetStartDir == kEscape32 ||
               (past >= e.centralDirSize && e.offsetStartDir < past - e.centralDirSize)) &&
              size - past >= e.commentLength;
    if (!ok) return false;
    end_ = e;
    endOffset_ = base + at;
    comment_.assign(reinterpret_cast<const char*>(buf + at + kEndSize), e.commentLength);
    endFound_ = true;
    return true;
  };
  // The last place that holds up wins. Most archives have no comment, so that place is the
  // very end: tried first, it spares reading and searching the whole window.
  uint8_t tail[kEndSize];
  if (ReadAt(*stream_, size - kEndSize, tail, kEndSize) && accept(tail, size - kEndSize, 0)) return true;
  uint64_t base = size - window;
  // Read before use, so left uninitialised.
  std::unique_ptr<uint8_t[]> buf(new uint8_t[window]);
  if (!ReadAt(*stream_, base, buf.get(), window)) return false;
  // The signature's places are gathered front to back and tried back to front.
  const size_t last = window - kEndSize;  // the last place a whole record fits
  std::vector<size_t> candidates;
  for (size_t at = 0; at <= last;) {
    const size_t found = at + FindSignature(buf.get() + at, last + 4 - at, 0x05, 0x06);
    if (found > last) break;
    candidates.push_back(found);
    at = found + 1;
  }
  for (auto c = candidates.rbegin(); c != candidates.rend(); ++c)
    if (accept(buf.get(), base, *c)) return true;
  return false;
}

void TZipDirManager::LoadDir(bool openCorrupted, bool oemNames) {
  items_.Clear();
  bool loaded = false;
  if (FindCentralDirEnd()) {
    if (openCorrupted) {
      try {
        loaded = TryLoadDir(oemNames);
      } catch (const EZipException&) {
        loaded = false;
      }
    } else {
      loaded = TryLoadDir(oemNames);
      if (!loaded) Raise(err::kNoEndRecord);
    }
  }
  if (!loaded) {
    RebuildFromLocalHeaders(oemNames);
    return;
  }
  if (!openCorrupted) {
    uint64_t total = 0, fileSize = stream_->Size();
    for (const auto& item : items_) {
      total += item.CompressedSize();
      if (total > fileSize) Raise(err::kDamaged);
    }
  }
  CorrectOffsets();
  // Not a damaged archive to be recovered but a hostile one: refused even when lenient.
  RefuseSharedData();
}

void TZipDirManager::SetLayout(const Layout& layout) {
  end_ = layout.end;
  comment_ = layout.comment;
  endFound_ = layout.endFound;
  endOffset_ = layout.endOffset;
  centralDirOffset_ = layout.centralDirOffset;
}

// Entries whose data ranges overlap make a small archive unpack into an enormous amount of data.
void TZipDirManager::RefuseSharedData() const {
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  ranges.reserve(items_.Count());
  for (const auto& item : items_) {
    if (item.CompressedSize() == 0) continue;  // nothing to unpack, nothing to share
    uint64_t start = item.LocalHeaderOffset();
    // The local header's own name may be shorter than the directory's (an entry copied from a
    // damaged archive keeps its old header), so only its fixed part counts towards the range.
    uint64_t length = kLocalHeaderSize + item.CompressedSize();
    uint64_t end = start > UINT64_MAX - length ? UINT64_MAX : start + length;
    ranges.emplace_back(start, end);
  }
  std::sort(ranges.begin(), ranges.end());
  for (size_t k = 1; k < ranges.size(); ++k)
    if (ranges[k].first < ranges[k - 1].second) Raise(err::kDamaged);
}

bool TZipDirManager::LocateDir(uint64_t& dirStart, uint64_t& dirEnd, uint64_t& count) {
  uint64_t dirSize = 0;
  count = 0;
  dirEnd = 0;
  TZip64CentralDirEndLocator locator;
  bool haveLocator = false;
  if (endOffset_ >= kZip64LocatorSize) {
    uint8_t buf[kZip64LocatorSize];
    if (ReadAt(*stream_, endOffset_ - kZip64LocatorSize, buf, sizeof buf)) {
      ByteReader r(buf, sizeof buf);
      locator = ReadZip64Locator(r);
      haveLocator = locator.signature == kZip64LocatorSig;
    }
  }
  if (haveLocator) {
    if (endOffset_ < kZip64EndSize + kZip64LocatorSize) Raise(err::kNoZip64End);
    // Data in front of the archive moves the record from where the locator says: it then sits
    // right before the locator.
    auto readZip64End = [&](uint64_t at, TZip64CentralDirEnd& z) {
      uint8_t buf[kZip64EndSize];
      if (!ReadAt(*stream_, at, buf, sizeof buf)) return false;
      ByteReader r(buf, sizeof buf);
      z = ReadZip64End(r);
      return z.signature == kZip64EndSig;
    };
    TZip64CentralDirEnd z;
    if (!readZip64End(locator.offsetStartDirEnd, z) &&
        !readZip64End(endOffset_ - kZip64LocatorSize - kZip64EndSize, z))
      Raise(err::kNoZip64End);
    count = z.entriesCentralDir;
    dirSize = z.centralDirSize;
    dirEnd = endOffset_ - kZip64EndSize - kZip64LocatorSize;
  } else {
    if (end_.entriesCentralDir == kEscape16) return false;
    count = end_.entriesCentralDir;
    dirSize = end_.centralDirSize;
    dirEnd = endOffset_;
  }
  if (dirSize > dirEnd) return false;
  dirStart = dirEnd - dirSize;
  // Each header takes at least 46 bytes, so a count the directory cannot hold is a lie.
  if (count > dirSize / kCentralHeaderSize) return false;
  centralDirOffset_ = dirStart;
  return true;
}

bool TZipDirManager::TryLoadDir(bool oemNames) {
  items_.Clear();
  uint64_t dirStart = 0, dirEnd = 0, count = 0;
  if (!LocateDir(dirStart, dirEnd, count)) return false;
  BoundedReader in(*stream_, dirStart, dirEnd);
  CentralScratch scratch;
  const auto read = [&in](void* out, size_t n) { return in.Read(out, n); };
  for (uint64_t n = 0; n < count; ++n) {
    TDirItem item;
    if (!ReadCentralEntry(read, oemNames, scratch, item)) return false;
    items_.Add(std::move(item));
  }
  return true;
}

bool TZipDirManager::ReadCentralEntry(const std::function<bool(void*, size_t)>& read, bool oemNames,
                                      CentralScratch& scratch, TDirItem& item) {
  std::vector<uint8_t>& name = scratch.name;
  std::vector<uint8_t>& extra = scratch.extra;
  std::vector<uint8_t>& comment = scratch.comment;
  auto bytes = [&read](size_t n, std::vector<uint8_t>& out) {
    out.resize(n);
    return n == 0 || read(out.data(), n);
  };
  uint8_t head[kCentralHeaderSize];
  if (!read(head, sizeof head)) return false;
  ByteReader r(head, sizeof head);
  item.CentralDir = ReadCentralHeader(r);
  if (item.CentralDir.signature != kCentralHeaderSig) return false;
  if (!bytes(item.CentralDir.nameLength, name) || !bytes(item.CentralDir.extraLength, extra) ||
      !bytes(item.CentralDir.commentLength, comment))
    return false;
  item.CompressionMethod = item.CentralDir.compMethod;
  item.Zip64ExtInfo.uncompSize = item.CentralDir.unCompSize;
  item.Zip64ExtInfo.compSize = item.CentralDir.compSize;
  item.Zip64ExtInfo.relOffsetLH = item.CentralDir.relOffsetLH;
  item.Zip64ExtInfo.diskNumberStart = item.CentralDir.diskNumberStart;
  // Only DOS-family hosts write OEM names; Unix writers store their own (mostly UTF-8) bytes.
  const int host = item.CentralDir.versionMadeBy >> 8;
  const bool oemHost = host == 0 || host == 6 || host == 11 || host == 14;
  item.Name = DecodeName(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()),
                         (item.CentralDir.genPurposeFlag & kFlagUtf8) != 0, oemNames && oemHost);
  ByteReader x(extra.data(), extra.size());
  size_t fieldCount = 0;  // kept in the entry's extra fields
  while (x.Remaining() >= 4) {
    TZipExtraFieldDataBlock block;
    block.headerID = x.U16();
    uint16_t declared = x.U16();
    block.dataSize = static_cast<uint16_t>(std::min<size_t>(declared, x.Remaining()));
    block.pData.assign(extra.begin() + static_cast<long>(x.Position()),
                       extra.begin() + static_cast<long>(x.Position() + block.dataSize));
    for (size_t k = 0; k < block.dataSize; ++k) x.U8();
    if (block.headerID == kZip64FieldId) {
      ApplyZip64Field(item, block.pData);
      continue;  // rebuilt from the entry's values whenever the directory is written
    }
    std::u16string unicode;
    if (TUnicodeExtendedInfo::Load(block, unicode)) {
      item.Name = Utf16ToWide(unicode);
      // A field the engine would write the same way from the name is not kept twice.
      if (item.UnicodeFieldAt < 0 && UnicodeFieldOf(item.Name).pData == block.pData) {
        item.UnicodeFieldAt = static_cast<int16_t>(fieldCount);
        continue;
      }
    } else if (block.headerID == kInfoZipUnicodePathId) {
      ApplyInfoZipUnicodePath(item, block, name);
    }
    item.AddExtraField(block);
    ++fieldCount;
  }
  item.SetComment(std::string(comment.begin(), comment.end()));
  return true;
}

void TZipDirManager::CorrectOffsets() {
  if (items_.Empty()) return;
  // Data placed in front of an archive (a stub) shifts every local header by the same amount.
  uint64_t recorded = items_[0].LocalHeaderOffset();
  uint64_t limit = std::min(centralDirOffset_, stream_->Size());
  uint8_t sig[4];
  if (ReadAt(*stream_, recorded, sig, 4) && sig[0] == 0x50 && sig[1] == 0x4B && sig[2] == 0x03 && sig[3] == 0x04)
    return;
  // Steps overlap by three bytes, so that a signature across a step's end is found.
  constexpr size_t kStep = 65536, kBuffer = kStep + 3;
  std::unique_ptr<uint8_t[]> buf(new uint8_t[kBuffer]);  // read before use
  for (uint64_t pos = recorded; pos < limit; pos += kStep) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(kBuffer, limit - pos));
    if (!stream_->Seek(pos)) return;
    size_t got = stream_->Read(buf.get(), want);
    size_t i = FindSignature(buf.get(), got, 0x03, 0x04);
    if (i < got) {
      uint64_t shift = pos + i - recorded;
      for (auto& item : items_)
        item.SetLocalHeaderOffset(item.LocalHeaderOffset() + shift, item.CentralDir.relOffsetLH == kEscape32);
      return;
    }
    if (got < want) return;
  }
}

void TZipDirManager::RebuildFromLocalHeaders(bool oemNames) {
  items_.Clear();
  uint64_t size = stream_->Size();
  // Read before use, so left uninitialised: clearing it would cost as much as the search.
  const size_t window = static_cast<size_t>(std::min<uint64_t>(size, 1 << 20));
  std::unique_ptr<uint8_t[]> buf(new uint8_t[window]);
  uint64_t pos = 0;
  // The window of the file held in `buf`: the search moves through it and reads again only
  // when it leaves it, so that many small entries do not cost a full window each.
  uint64_t start = 0;
  size_t have = 0;
  std::vector<uint8_t> name;
  while (pos + kLocalHeaderSize <= size) {
    if (pos < start || pos + 4 > start + have) {
      size_t want = static_cast<size_t>(std::min<uint64_t>(window, size - pos));
      if (!stream_->Seek(pos) || stream_->Read(buf.get(), want) != want) break;
      start = pos;
      have = want;
    }
    size_t i = static_cast<size_t>(pos - start);
    i += FindSignature(buf.get() + i, have - i, 0x03, 0x04);
    if (i + 4 > have) {
      if (start + have >= size) break;
      pos = start + have - 3;
      continue;
    }
    uint64_t at = start + i;
    pos = at + 1;
    uint8_t head[kLocalHeaderSize];
    if (size - at < kLocalHeaderSize + 0 || !ReadAt(*stream_, at, head, sizeof head)) break;
    ByteReader r(head, sizeof head);
    TZipLocalHeader h = ReadLocalHeader(r);
    if (h.compSize >= size || h.extraLength > 260) continue;
    name.resize(h.nameLength);
    if (h.nameLength && !ReadAt(*stream_, at + kLocalHeaderSize, name.data(), name.size())) continue;
    TDirItem item;
    auto& cd = item.CentralDir;
    cd.versionMadeBy = cd.extractVersion = h.extractVersion;
    cd.genPurposeFlag = h.genPurposeFlag;
    cd.compMethod = item.CompressionMethod = h.compMethod;
    cd.lastModTime = h.lastModTime;
    cd.lastModDate = h.lastModDate;
    cd.crc32 = h.crc32;
    cd.compSize = h.compSize == kEscape32 ? 0 : h.compSize;
    cd.unCompSize = h.unCompSize == kEscape32 ? 0 : h.unCompSize;
    item.Zip64ExtInfo.compSize = cd.compSize;
    item.Zip64ExtInfo.uncompSize = cd.unCompSize;
    item.SetLocalHeaderOffset(at);
    item.Name = DecodeName(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()),
                           (h.genPurposeFlag & kFlagUtf8) != 0, oemNames);
    // Only the name tells a folder: an empty file has no size either.
    cd.externalAttr = !item.Name.empty() && item.Name.back() == L'/' ? 0x10 : 0x20;
    items_.Add(std::move(item));
    // Resume behind the data when its size is known; streamed entries are scanned through.
    uint64_t next = at + kLocalHeaderSize + h.nameLength + h.extraLength;
    if (!(h.genPurposeFlag & kFlagDataDescriptor)) next += h.compSize;
    pos = std::max(pos, next);
  }
  if (items_.Empty()) Raise(err::kInvalidArchive);
  endFound_ = false;
  centralDirOffset_ = size;
}

void TZipDirManager::SaveDir(bool RecreateCDirEnd, bool oemNames) {
  uint64_t pos = RecreateCDirEnd || !endFound_ ? stream_->Size() : centralDirOffset_;
  if (!stream_->Seek(pos) || !stream_->Truncate()) Raise(err::kWriteError);
  centralDirOffset_ = pos;
  ByteWriter w;
  uint64_t written = 0;
  auto flush = [&] {
    if (w.bytes.empty()) return;
    if (stream_->Write(w.bytes.data(), w.bytes.size()) != w.bytes.size()) Raise(err::kWriteError);
    written += w.bytes.size();
    w.bytes.clear();
  };
  for (auto& item : items_) {
    TZipCentralDir cd = item.CentralDir;
    EncodedName encoded = EncodeName(item.Name, oemNames);
    cd.genPurposeFlag = static_cast<uint16_t>((cd.genPurposeFlag & ~kFlagUtf8) | (encoded.utf8 ? kFlagUtf8 : 0));
    ByteWriter z;
    if (cd.unCompSize == kEscape32) z.U64(item.Zip64ExtInfo.uncompSize);
    if (cd.compSize == kEscape32) z.U64(item.Zip64ExtInfo.compSize);
    if (cd.relOffsetLH == kEscape32) z.U64(item.Zip64ExtInfo.relOffsetLH);
    if (cd.diskNumberStart == kEscape16) z.U32(item.Zip64ExtInfo.diskNumberStart);
    const TPackedExtraFields& fields = item.Extras();
    TZipExtraFieldDataBlock unicode;
    if (item.UnicodeFieldAt >= 0) unicode = UnicodeFieldOf(item.Name);
    size_t extraLength = z.bytes.empty() ? 0 : 4 + z.bytes.size();
    extraLength += fields.Bytes();
    if (item.UnicodeFieldAt >= 0) extraLength += 4 + unicode.pData.size();
    // A length that does not fit its 16-bit field would make every later header unreadable.
    if (encoded.bytes.size() > kEscape16 || extraLength > kEscape16 || item.Comment().size() > kEscape16)
      Raise(err::kWriteError);
    cd.nameLength = static_cast<uint16_t>(encoded.bytes.size());
    cd.extraLength = static_cast<uint16_t>(extraLength);
    cd.commentLength = static_cast<uint16_t>(item.Comment().size());
    WriteCentralHeader(w, cd);
    w.Raw(encoded.bytes.data(), encoded.bytes.size());
    if (!z.bytes.empty()) {
      w.U16(kZip64FieldId);
      w.U16(static_cast<uint16_t>(z.bytes.size()));
      w.Raw(z.bytes.data(), z.bytes.size());
    }
    auto putUnicode = [&] {
      w.U16(unicode.headerID);
      w.U16(static_cast<uint16_t>(unicode.pData.size()));
      w.Raw(unicode.pData.data(), unicode.pData.size());
    };
    int k = 0;
    fields.ForEach([&](const TExtraFieldView& f) {
      if (k++ == item.UnicodeFieldAt) putUnicode();
      w.U16(f.headerID);
      w.U16(f.size);
      w.Raw(f.data, f.size);
    });
    if (item.UnicodeFieldAt >= k) putUnicode();
    w.Raw(item.Comment().data(), item.Comment().size());
    // Small pieces: the writer behind buffers them, and a large buffer here would be held
    // while the directory of a hundred thousand entries is written.
    if (w.bytes.size() >= (1u << 16)) flush();
  }
  flush();
  uint64_t dirEnd = pos + written;
  uint64_t dirSize = written;
  uint64_t count = items_.Count();
  TZipCentralDirEnd e;
  e.entriesOnDisk = e.entriesCentralDir = static_cast<uint16_t>(count >= kEscape16 ? kEscape16 : count);
  e.centralDirSize = static_cast<uint32_t>(dirSize >= kEscape32 ? kEscape32 : dirSize);
  e.offsetStartDir = static_cast<uint32_t>(pos >= kEscape32 ? kEscape32 : pos);
  e.commentLength = 0;
  if (dirEnd >= kEscape32 || count >= kEscape16) {
    TZip64CentralDirEnd z;
    z.entriesOnDisk = z.entriesCentralDir = count;
    z.centralDirSize = dirSize;
    z.offsetStartDir = pos;
    WriteZip64End(w, z);
    TZip64CentralDirEndLocator l;
    l.offsetStartDirEnd = dirEnd;
    WriteZip64Locator(w, l);
  }
  WriteEnd(w, e);
  flush();
  end_ = e;
  endFound_ = true;
  endOffset_ = stream_->Position() - kEndSize;
  comment_.clear();
}

}  // namespace brv::zip
