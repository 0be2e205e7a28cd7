#include <igzip_lib.h>

#include <algorithm>
#include <memory>

#include "zip/crc32.hpp"
#include "zip/member_io.hpp"
#include "zip/zip_exception.hpp"

namespace brv::zip {

// ISA-L's decompressor, which sums the CRC-32 of what it produces as it goes: at a fraction
// of the inflate's own time, where a separate pass over the output would cost as much again.
struct Inflater {
  inflate_state z;
};

MemberReadState::MemberReadState() = default;
MemberReadState::~MemberReadState() = default;

namespace {

constexpr size_t kReadBlock = 0x100000;
constexpr size_t kInflateChunk = 0x40000;
constexpr size_t kStoredChunk = 65535;

// The state's decompressor, ready for a new entry: raw deflate, its output's CRC-32 summed.
Inflater& FreshInflater(MemberReadState& state) {
  if (!state.inflater) {
    state.inflater = std::make_unique<Inflater>();
    isal_inflate_init(&state.inflater->z);
  } else {
    isal_inflate_reset(&state.inflater->z);
  }
  state.inflater->z.crc_flag = ISAL_GZIP_NO_HDR;
  state.inflater->z.next_in = nullptr;  // nothing left over from the previous entry
  state.inflater->z.avail_in = 0;
  return *state.inflater;
}

}  // namespace

MemberResult ReadMember(IFile& archive, const TDirItem& item, uint64_t dataLimit, IFile* out,
                        const std::wstring& componentName, const MemberCallbacks& callbacks,
                        MemberReadState& state, const WrittenCopies* written) {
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
  std::optional<uint32_t> copiedCrc;
  if (written && !out && method == 8) copiedCrc = written->DataCrc(headerPos, compSize, size, item.CentralDir.crc32);
  if (copiedCrc) {
    // Its bytes were proven as they were written; what is left to check is that they reached
    // the disk as written.
    uint8_t* buf = state.input.AtLeast(static_cast<size_t>(std::min<uint64_t>(std::max<uint64_t>(compSize, 1), kReadBlock)));
    uint64_t left = compSize;
    uint32_t dataCrc = kCrcInit;
    while (left > 0) {
      const size_t want = static_cast<size_t>(std::min<uint64_t>(left, kReadBlock));
      if (!callbacks.beforeBlock(size - size * left / compSize, size)) return MemberResult::Cancelled;
      if (archive.Read(buf, want) != want) return MemberResult::Corrupt;
      dataCrc = UpdateCrc32(dataCrc, buf, want);
      left -= want;
    }
    return ~dataCrc == *copiedCrc ? MemberResult::Done : MemberResult::Corrupt;
  }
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
    inflate_state& z = FreshInflater(state).z;
    const size_t inSize = static_cast<size_t>(std::min<uint64_t>(std::max<uint64_t>(compSize, 1), kReadBlock));
    uint8_t* in = state.input.AtLeast(inSize);
    // An entry never yields more than its size; a small entry needs no large buffer.
    const size_t outSize = static_cast<size_t>(std::min<uint64_t>(kInflateChunk, size + 4096));
    uint8_t* outBuf = state.output.AtLeast(outSize);
    uint64_t left = compSize;
    for (;;) {
      if (z.avail_in == 0 && left > 0) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(left, inSize));
        size_t got = archive.Read(in, want);
        if (got != want) return MemberResult::Corrupt;
        left -= got;
        z.next_in = in;
        z.avail_in = static_cast<uint32_t>(got);
      }
      if (!callbacks.beforeBlock(done, size)) return MemberResult::Cancelled;
      z.next_out = outBuf;
      z.avail_out = static_cast<uint32_t>(outSize);
      const uint32_t availIn = z.avail_in;
      const int rc = isal_inflate(&z);
      if (rc < 0) return MemberResult::Corrupt;
      const size_t produced = outSize - z.avail_out;
      if (produced) {
        if (done + produced > size) return MemberResult::Corrupt;
        if (out && !callbacks.writeData(*out, outBuf, produced)) return MemberResult::Cancelled;
        done += produced;
      }
      if (z.block_state == ISAL_BLOCK_FINISH) break;
      // No progress: damage when input is left, else the input ended without an end marker
      // and the size and CRC decide.
      if (produced == 0 && z.avail_in == availIn) {
        if (z.avail_in != 0) return MemberResult::Corrupt;
        break;
      }
    }
    crc = ~z.crc;
  }
  if (done != size || ~crc != item.CentralDir.crc32) return MemberResult::Corrupt;
  return MemberResult::Done;
}

namespace {

uint32_t StampOf(uint64_t compressedSize, uint64_t size, uint32_t crc) {
  uint8_t bytes[20];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(compressedSize >> (8 * i));
  for (int i = 0; i < 8; ++i) bytes[8 + i] = static_cast<uint8_t>(size >> (8 * i));
  for (int i = 0; i < 4; ++i) bytes[16 + i] = static_cast<uint8_t>(crc >> (8 * i));
  return ~UpdateCrc32(kCrcInit, bytes, sizeof bytes);
}

}  // namespace

void WrittenCopies::Add(uint64_t headerAt, const WrittenCopy& copy) {
  while (!copies_.empty() && copies_.back().headerAt >= headerAt) copies_.pop_back();
  copies_.push_back({headerAt, StampOf(copy.compressedSize, copy.size, copy.crc), copy.dataCrc});
}

std::optional<uint32_t> WrittenCopies::DataCrc(uint64_t headerAt, uint64_t compressedSize, uint64_t size,
                                               uint32_t crc) const {
  const auto it = std::lower_bound(copies_.begin(), copies_.end(), headerAt,
                                   [](const Copy& c, uint64_t at) { return c.headerAt < at; });
  if (it == copies_.end() || it->headerAt != headerAt || it->stamp != StampOf(compressedSize, size, crc))
    return std::nullopt;
  return it->dataCrc;
}

}  // namespace brv::zip
