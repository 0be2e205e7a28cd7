#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/codepage.hpp"
#include "zip/crc32.hpp"
#include "zip/member_io.hpp"
#include "zip/name_codec.hpp"
#include "zip/zip_exception.hpp"

namespace brv::zip {
namespace {

size_t BlockSizeForLevel(int level) {
  if (level >= 1 && level <= 3) return 0x80000;
  if (level >= 7) return 0x180000;
  return 0x100000;
}

struct Deflater {
  z_stream z{};
  bool ready = false;
  int level;
  explicit Deflater(int lvl) : level(lvl) {
    ready = deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Deflater() { if (ready) deflateEnd(&z); }
};

// One compressor per thread, reset between entries: setting up zlib's tables for each of
// 100,000 small files costs more than compressing them.
Deflater* DeflaterFor(int level) {
  thread_local std::unique_ptr<Deflater> cached;
  if (cached && cached->ready && cached->level == level && deflateReset(&cached->z) == Z_OK) return cached.get();
  cached = std::make_unique<Deflater>(level);
  return cached->ready ? cached.get() : nullptr;
}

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
  const bool folder = source == nullptr;
  const uint64_t size = folder ? 0 : source->Size();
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
  cd.versionMadeBy = cd.extractVersion = item.bHugeFile ? 45 : 20;
  if (folder) {
    cd.compMethod = 0;
    cd.crc32 = 0;
    cd.genPurposeFlag = static_cast<uint16_t>(cd.genPurposeFlag | kFlagFolder);
  } else {
    cd.compMethod = item.CompressionMethod;
  }

  // The Unicode name field goes into the local header and, built again from the name, into the
  // central one.
  if (!item.ExtraFields().empty()) {
    auto& fields = item.MutableExtraFields();
    fields.erase(std::remove_if(fields.begin(), fields.end(),
                                [](const auto& b) { return b.headerID == kUnicodeFieldId; }),
                 fields.end());
  }
  item.UnicodeFieldAt = -1;
  ByteWriter extra;
  if (escapeSize) extra.Zeros(20);  // filled in once the compressed size is known
  if (options.unicodeNames) {
    TZipExtraFieldDataBlock block = UnicodeFieldOf(item.Name);
    extra.U16(block.headerID);
    extra.U16(static_cast<uint16_t>(block.pData.size()));
    extra.Raw(block.pData.data(), block.pData.size());
    item.UnicodeFieldAt = static_cast<int16_t>(item.ExtraFields().size());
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
  h.crc32 = cd.crc32;
  h.compSize = 0;
  h.unCompSize = cd.unCompSize;
  h.nameLength = static_cast<uint16_t>(name.bytes.size());
  h.extraLength = static_cast<uint16_t>(extra.bytes.size());
  ByteWriter head;
  WriteLocalHeader(head, h);
  head.Raw(name.bytes.data(), name.bytes.size());
  head.Raw(extra.bytes.data(), extra.bytes.size());
  PutBytes(archive, head, component);
  if (folder) return MemberResult::Done;

  // Member data.
  uint32_t crc = kCrcInit;
  uint64_t processed = 0, written = 0;
  const bool deflate = cd.compMethod == 8;
  const size_t block = std::min<uint64_t>(size, BlockSizeForLevel(deflate ? item.CompressionMode : 0));
  std::vector<uint8_t> in(block), out;
  Deflater* z = nullptr;
  if (deflate && size > 0) {
    z = DeflaterFor(item.CompressionMode);
    if (!z) throw EZipException(err::kWriteError, {}, component);
    out.resize(std::max<size_t>(256, (block + block / 10 + 267) / 256 * 256));
  }
  while (processed < size) {
    if (!callbacks.beforeBlock(processed, size)) return MemberResult::Cancelled;
    size_t want = static_cast<size_t>(std::min<uint64_t>(block, size - processed));
    size_t got = source->Read(in.data(), want);
    if (got < want) {
      processed += got;
      break;
    }
    crc = UpdateCrc32(crc, in.data(), got);
    processed += got;
    if (!deflate) {
      if (!callbacks.writeData(archive, in.data(), got)) return MemberResult::Cancelled;
      written += got;
      continue;
    }
    z->z.next_in = in.data();
    z->z.avail_in = static_cast<uInt>(got);
    int flush = processed >= size ? Z_FINISH : Z_SYNC_FLUSH;
    do {
      z->z.next_out = out.data();
      z->z.avail_out = static_cast<uInt>(out.size());
      int rc = ::deflate(&z->z, flush);
      if (rc == Z_STREAM_ERROR) throw EZipException(err::kWriteError, {}, component);
      size_t produced = out.size() - z->z.avail_out;
      if (produced && !callbacks.writeData(archive, out.data(), produced)) return MemberResult::Cancelled;
      written += produced;
    } while (z->z.avail_out == 0);
  }
  if (processed != size)
    throw EZipException(err::kSourceShort, {std::to_wstring(size), std::to_wstring(processed)}, component);

  // Patch the local header with what is known now.
  uint64_t endPos = archive.Position();
  cd.crc32 = size == 0 ? 0 : ~crc;
  if (size == 0) cd.compMethod = 0;
  item.Zip64ExtInfo.compSize = written;
  cd.compSize = written >= kEscape32 ? kEscape32 : static_cast<uint32_t>(written);
  h.crc32 = cd.crc32;
  h.compSize = cd.compSize;
  h.compMethod = cd.compMethod;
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
