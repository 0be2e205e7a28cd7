#include <zlib.h>

#include <algorithm>
#include <memory>

#include "zip/crc32.hpp"
#include "zip/crc_beside.hpp"
#include "zip/member_io.hpp"
#include "zip/zip_exception.hpp"

namespace brv::zip {

struct Inflater {
  z_stream z{};
  bool ready = false;
  Inflater() { ready = inflateInit2(&z, -MAX_WBITS) == Z_OK; }
  ~Inflater() { if (ready) inflateEnd(&z); }
};

MemberReadState::MemberReadState() = default;
MemberReadState::~MemberReadState() = default;

namespace {

constexpr size_t kReadBlock = 0x100000;
constexpr size_t kStoredChunk = 65535;
// Entries from this size on have their inflated data summed on a thread of their own, in
// chunks of this size.
constexpr uint64_t kCrcBesideFrom = 0x200000;
constexpr size_t kCrcBesideChunk = 0x40000;

// The state's decompressor, ready for a new entry.
Inflater* FreshInflater(MemberReadState& state) {
  std::unique_ptr<Inflater>& cached = state.inflater;
  if (cached && cached->ready && inflateReset(&cached->z) == Z_OK) return cached.get();
  cached = std::make_unique<Inflater>();
  return cached->ready ? cached.get() : nullptr;
}

}  // namespace

MemberResult ReadMember(IFile& archive, const TDirItem& item, uint64_t dataLimit, IFile* out,
                        const std::wstring& componentName, const MemberCallbacks& callbacks,
                        MemberReadState& state) {
  const uint16_t method = item.CentralDir.compMethod;
  // No password is ever set, so encrypted data could only come out as noise.
  if (item.CentralDir.genPurposeFlag & kFlagEncrypted) throw EZipException(err::kEncrypted, {}, componentName);
  if (method == 9) throw EZipException(err::kDeflate64, {}, componentName);
  if (method != 0 && method != 8) return MemberResult::Corrupt;

  uint8_t head[kLocalHeaderSize];
  uint64_t headerPos = item.LocalHeaderOffset();
  if (!archive.Seek(headerPos) || archive.Read(head, sizeof head) != sizeof head) return MemberResult::Corrupt;
  ByteReader r(head, sizeof head);
  TZipLocalHeader local = ReadLocalHeader(r);
  if (local.signature != kLocalHeaderSig) return MemberResult::Corrupt;
  if (local.genPurposeFlag & kFlagEncrypted) throw EZipException(err::kEncrypted, {}, componentName);
  uint64_t dataPos = headerPos + kLocalHeaderSize + local.nameLength + local.extraLength;
  if (!archive.Seek(dataPos)) return MemberResult::Corrupt;

  const uint64_t size = item.UncompressedSize();
  const uint64_t compSize = item.CompressedSize();
  // Data that runs into the directory or past the file's end belongs to no entry.
  if (dataPos > dataLimit || compSize > dataLimit - dataPos) return MemberResult::Corrupt;
  // Stored data is the file itself: any other length is a lie about one of them.
  if (method == 0 && compSize != size) return MemberResult::Corrupt;

  uint32_t crc = kCrcInit;
  uint64_t done = 0;
  if (method == 0) {
    uint8_t* buf = state.input.AtLeast(static_cast<size_t>(std::min<uint64_t>(compSize, kStoredChunk)));
    uint64_t left = compSize;
    while (left > 0) {
      size_t want = static_cast<size_t>(std::min<uint64_t>(left, kStoredChunk));
      size_t got = archive.Read(buf, want);
      if (got != want) return MemberResult::Corrupt;
      left -= got;
      if (!callbacks.beforeBlock(done + got, size)) return MemberResult::Cancelled;
      // More bytes than the entry declares would only fill the disk.
      if (done + got > size) return MemberResult::Corrupt;
      if (out && !callbacks.writeData(*out, buf, got)) return MemberResult::Cancelled;
      crc = UpdateCrc32(crc, buf, got);
      done += got;
    }
  } else {
    Inflater* inflater = FreshInflater(state);
    if (!inflater) return MemberResult::Corrupt;
    Inflater& z = *inflater;
    z.z.next_in = nullptr;  // nothing left over from the previous entry
    z.z.avail_in = 0;
    const size_t inSize = static_cast<size_t>(std::min<uint64_t>(std::max<uint64_t>(compSize, 1), kReadBlock));
    uint8_t* in = state.input.AtLeast(inSize);
    CrcBeside* beside = nullptr;
    if (size >= kCrcBesideFrom) {
      if (!state.crcBeside) state.crcBeside = CrcBeside::Start(kCrcBesideChunk);
      beside = state.crcBeside.get();
      if (beside) beside->Finish();  // nothing left over from an entry that stopped early
    }
    // An entry never yields more than its size; a small entry needs no 1 MiB buffer.
    const size_t outSize =
        beside ? beside->ChunkSize() : static_cast<size_t>(std::min<uint64_t>(kReadBlock, size + 4096));
    uint8_t* outBuf = beside ? nullptr : state.output.AtLeast(outSize);
    uint64_t left = compSize;
    bool finished = false;
    while (!finished) {
      if (z.z.avail_in == 0 && left > 0) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(left, inSize));
        size_t got = archive.Read(in, want);
        if (got != want) return MemberResult::Corrupt;
        left -= got;
        z.z.next_in = in;
        z.z.avail_in = static_cast<uInt>(got);
      }
      if (!callbacks.beforeBlock(done, size)) return MemberResult::Cancelled;
      if (beside) outBuf = beside->Next();
      z.z.next_out = outBuf;
      z.z.avail_out = static_cast<uInt>(outSize);
      int rc = ::inflate(&z.z, Z_NO_FLUSH);
      size_t produced = outSize - z.z.avail_out;
      if (produced) {
        if (done + produced > size) return MemberResult::Corrupt;
        if (out && !callbacks.writeData(*out, outBuf, produced)) return MemberResult::Cancelled;
        if (beside) beside->Hand(produced);
        else crc = UpdateCrc32(crc, outBuf, produced);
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
    if (beside) crc = beside->Finish();
  }
  if (done != size || ~crc != item.CentralDir.crc32) return MemberResult::Corrupt;
  return MemberResult::Done;
}

}  // namespace brv::zip
