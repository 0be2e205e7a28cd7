#include <zlib.h>

#include <algorithm>
#include <vector>

#include "zip/crc32.hpp"
#include "zip/member_io.hpp"
#include "zip/zip_exception.hpp"

namespace brv::zip {
namespace {

constexpr size_t kReadBlock = 0x100000;
constexpr size_t kStoredChunk = 65535;

struct Inflater {
  z_stream z{};
  bool ready = false;
  Inflater() { ready = inflateInit2(&z, -MAX_WBITS) == Z_OK; }
  ~Inflater() { if (ready) inflateEnd(&z); }
};

}  // namespace

MemberResult ReadMember(IFile& archive, const TDirItem& item, uint64_t dataLimit, IFile* out,
                        const std::wstring& componentName, const MemberCallbacks& callbacks) {
  const uint16_t method = item.CentralDir.compMethod;
  if (method == 9) throw EZipException(err::kDeflate64, {}, componentName);
  if (method != 0 && method != 8) return MemberResult::Corrupt;

  uint8_t head[kLocalHeaderSize];
  uint64_t headerPos = item.LocalHeaderOffset();
  if (!archive.Seek(headerPos) || archive.Read(head, sizeof head) != sizeof head) return MemberResult::Corrupt;
  ByteReader r(head, sizeof head);
  TZipLocalHeader local = ReadLocalHeader(r);
  if (local.signature != kLocalHeaderSig) return MemberResult::Corrupt;
  uint64_t dataPos = headerPos + kLocalHeaderSize + local.nameLength + local.extraLength;
  if (!archive.Seek(dataPos)) return MemberResult::Corrupt;

  const uint64_t size = item.UncompressedSize();
  uint64_t compSize = item.CompressedSize();
  uint64_t limit = std::min(dataLimit, archive.Size());
  if (dataPos >= limit) compSize = 0;
  else compSize = std::min(compSize, limit - dataPos);

  uint32_t crc = kCrcInit;
  uint64_t done = 0;
  if (method == 0) {
    std::vector<uint8_t> buf(static_cast<size_t>(std::min<uint64_t>(compSize, kStoredChunk)));
    uint64_t left = compSize;
    while (left > 0) {
      size_t want = static_cast<size_t>(std::min<uint64_t>(left, kStoredChunk));
      size_t got = archive.Read(buf.data(), want);
      if (got != want) return MemberResult::Corrupt;
      left -= got;
      if (!callbacks.beforeBlock(done + got, size)) return MemberResult::Cancelled;
      // More bytes than the entry declares would only fill the disk.
      if (done + got > size) return MemberResult::Corrupt;
      if (out && !callbacks.writeData(*out, buf.data(), got)) return MemberResult::Cancelled;
      crc = UpdateCrc32(crc, buf.data(), got);
      done += got;
    }
  } else {
    Inflater z;
    if (!z.ready) return MemberResult::Corrupt;
    std::vector<uint8_t> in(static_cast<size_t>(std::min<uint64_t>(std::max<uint64_t>(compSize, 1), kReadBlock)));
    // An entry never yields more than its size; a small entry needs no 1 MiB buffer.
    std::vector<uint8_t> outBuf(static_cast<size_t>(std::min<uint64_t>(kReadBlock, size + 4096)));
    uint64_t left = compSize;
    bool finished = false;
    while (!finished) {
      if (z.z.avail_in == 0 && left > 0) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(left, in.size()));
        size_t got = archive.Read(in.data(), want);
        if (got != want) return MemberResult::Corrupt;
        left -= got;
        z.z.next_in = in.data();
        z.z.avail_in = static_cast<uInt>(got);
      }
      if (!callbacks.beforeBlock(done, size)) return MemberResult::Cancelled;
      z.z.next_out = outBuf.data();
      z.z.avail_out = static_cast<uInt>(outBuf.size());
      int rc = ::inflate(&z.z, Z_NO_FLUSH);
      size_t produced = outBuf.size() - z.z.avail_out;
      if (produced) {
        if (done + produced > size) return MemberResult::Corrupt;
        if (out && !callbacks.writeData(*out, outBuf.data(), produced)) return MemberResult::Cancelled;
        crc = UpdateCrc32(crc, outBuf.data(), produced);
        done += produced;
      }
      if (rc == Z_STREAM_END) {
        finished = true;
      } else if (rc == Z_BUF_ERROR) {
        // No progress possible: the end when all input is used, damage otherwise.
        if (z.z.avail_in == 0 && left == 0) finished = true;
        else if (produced == 0 && z.z.avail_in != 0) return MemberResult::Corrupt;
      } else if (rc < 0) {
        return MemberResult::Corrupt;
      } else if (produced == 0 && z.z.avail_in == 0 && left == 0) {
        finished = true;  // input used up without an end marker; the size and CRC decide
      }
    }
  }
  if (done != size || ~crc != item.CentralDir.crc32) return MemberResult::Corrupt;
  return MemberResult::Done;
}

}  // namespace brv::zip
