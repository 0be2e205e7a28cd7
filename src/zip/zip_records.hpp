/*
 * Plain structs hold the ZIP records, with defaults for signatures and versions, and paired
 * functions carry the signed ones to and from bytes. Writing appends to one growing vector;
 * reading walks a span that somebody else owns and notes in a flag if it ran out. Both work in
 * fixed integer widths, so the machine's byte order and the padding inside the structs need not
 * reach an archive. A caller can read a whole record first and test the flag once afterwards.
 */
#pragma once
// The fixed records of a ZIP archive, as held in memory, and little-endian packing of them.
#include <cstdint>
#include <string>
#include <vector>

namespace brv::zip {

// The low byte goes first, so this value lands in the archive as 50 4B 03 04, which begins with
// the letters PK.
inline constexpr uint32_t kLocalHeaderSig = 0x04034B50;
inline constexpr uint32_t kCentralHeaderSig = 0x02014B50;
inline constexpr uint32_t kEndSig = 0x06054B50;
inline constexpr uint32_t kZip64EndSig = 0x06064B50;
inline constexpr uint32_t kZip64LocatorSig = 0x07064B50;
inline constexpr uint32_t kNucxSig = 0x5843554E;
inline constexpr uint16_t kZip64FieldId = 0x0001;
inline constexpr uint16_t kUnicodeFieldId = 0x554E;
// All ones in a 32-bit size or offset says that the real value stands in a Zip64 record, so a
// value of 4,294,967,295 or more cannot be stored plainly. The 16-bit escape does the same for
// entry counts and disk numbers.
inline constexpr uint32_t kEscape32 = 0xFFFFFFFF;
inline constexpr uint16_t kEscape16 = 0xFFFF;
// Sizes count packed bytes, not sizeof: 4 + 5 * 2 + 3 * 4 + 2 * 2 = 30, while the struct usually
// takes 32 in memory because crc32 is aligned.
inline constexpr size_t kLocalHeaderSize = 30;
inline constexpr size_t kCentralHeaderSize = 46;
inline constexpr size_t kEndSize = 22;
inline constexpr size_t kZip64EndSize = 56;
inline constexpr size_t kZip64LocatorSize = 20;
// The version a reader needs, in tenths: 2.0 for deflate and folders, 4.5 for Zip64 fields.
inline constexpr uint16_t kVersionDeflate = 20;
inline constexpr uint16_t kVersionZip64 = 45;
inline constexpr uint16_t kFlagEncrypted = 0x0001;
inline constexpr uint16_t kFlagFolder = 0x0002;
inline constexpr uint16_t kFlagDataDescriptor = 0x0008;

struct TZipLocalHeader {
  uint32_t signature = kLocalHeaderSig;
  uint16_t extractVersion = kVersionDeflate;
  uint16_t genPurposeFlag = 0;
  uint16_t compMethod = 0;
  uint16_t lastModTime = 0;
  uint16_t lastModDate = 0;
  uint32_t crc32 = 0;
  uint32_t compSize = 0;
  uint32_t unCompSize = 0;
  // Only lengths are kept here. The name and the extra bytes follow the fixed part, so with a name
  // of 8 and an extra of 20 the member's data starts 30 + 8 + 20 = 58 bytes after the header's
  // start.
  uint16_t nameLength = 0;
  uint16_t extraLength = 0;
};

struct TZipCentralDir {
  uint32_t signature = kCentralHeaderSig;
  uint16_t versionMadeBy = kVersionDeflate;
  uint16_t extractVersion = kVersionDeflate;
  uint16_t genPurposeFlag = 0;
  uint16_t compMethod = 0;
  uint16_t lastModTime = 0;
  uint16_t lastModDate = 0;
  uint32_t crc32 = 0;
  uint32_t compSize = 0;
  uint32_t unCompSize = 0;
  uint16_t nameLength = 0;
  uint16_t extraLength = 0;
  uint16_t commentLength = 0;
  uint16_t diskNumberStart = 0;
  uint16_t internalAttr = 0;
  uint32_t externalAttr = 0;
  uint32_t relOffsetLH = 0;
};

struct TZipCentralDirEnd {
  uint32_t signature = kEndSig;
  uint16_t diskNumber = 0;
  uint16_t startDiskNumber = 0;
  uint16_t entriesOnDisk = 0;
  uint16_t entriesCentralDir = 0;
  uint32_t centralDirSize = 0;
  uint32_t offsetStartDir = 0;
  uint16_t commentLength = 0;
};

struct TZip64CentralDirEnd {
  uint32_t signature = kZip64EndSig;
  // Counts what follows this field: 56 bytes less 4 for the signature and 8 for the field itself.
  uint64_t centralDirEndSize = 44;
  uint16_t versionMadeBy = kVersionZip64;
  uint16_t versionNeededToExtract = kVersionZip64;
  uint32_t diskNumber = 0;
  uint32_t startDiskNumber = 0;
  uint64_t entriesOnDisk = 0;
  uint64_t entriesCentralDir = 0;
  uint64_t centralDirSize = 0;
  uint64_t offsetStartDir = 0;
};

struct TZip64CentralDirEndLocator {
  uint32_t signature = kZip64LocatorSig;
  uint32_t startDiskNumber = 0;
  uint64_t offsetStartDirEnd = 0;
  // This is a count, so a single-disk archive has 1, while startDiskNumber is an index that begins
  // at 0.
  uint32_t totalNumberOfDisks = 1;
};

struct TZip64ExtendedInfo {
  // The uncompressed size comes first, the reverse of the headers above; copying by position would
  // swap the two.
  uint64_t uncompSize = 0;
  uint64_t compSize = 0;
  uint64_t relOffsetLH = 0;
  uint32_t diskNumberStart = 0;
};

struct TZipExtraFieldDataBlock {
  uint16_t headerID = 0;
  uint16_t dataSize = 0;
  std::vector<uint8_t> pData;
};

// The engine's own Unicode name field ("NU" block with the "NUCX" signature).
struct TUnicodeExtendedInfo {
  uint32_t FAdditionalSignature = kNucxSig;
  std::u16string FName;

  TZipExtraFieldDataBlock SaveToStream() const;
  // False when the block is too short or does not carry the "NUCX" signature.
  bool LoadFromStream(const std::vector<uint8_t>& data);
  static bool Load(const TZipExtraFieldDataBlock& block, std::u16string& name);
};

// The engine's Unicode name field for a stored name.
TZipExtraFieldDataBlock UnicodeFieldOf(const std::wstring& name);

// Appends little-endian values to a byte buffer.
class ByteWriter {
 public:
  std::vector<uint8_t> bytes;
  void U8(uint8_t v) { bytes.push_back(v); }
  void U16(uint16_t v) { for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i))); }
  void U32(uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i))); }
  void U64(uint64_t v) { for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i))); }
  // The source must not lie inside `bytes`, since the insert may move the buffer while it is being
  // read.
  void Raw(const void* p, size_t n) {
    auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
};

// Reads little-endian values from a byte span; reading past the end yields zeros and sets `ok` false.
class ByteReader {
 public:
  // Keeps the pointer without copying, so the data must outlive the reader.
  ByteReader(const uint8_t* data, size_t size) : p_(data), size_(size) {}
  uint8_t U8() { return static_cast<uint8_t>(Take(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Take(4)); }
  uint64_t U64() { return Take(8); }
  // Cannot wrap below zero, because pos_ never passes size_.
  size_t Remaining() const { return size_ - pos_; }
  size_t Position() const { return pos_; }
  // Stays false after the first short read; no later read sets it back.
  bool ok = true;

 private:
  uint64_t Take(size_t n) {
    // A short read uses up the rest: with 3 bytes left, U32 gives 0 and Remaining drops to 0.
    // Comparing with the remainder also avoids an overflow in pos_ + n.
    if (size_ - pos_ < n) { ok = false; pos_ = size_; return 0; }
    uint64_t v = 0;
    // The byte is widened before the shift, because U64 shifts by up to 56 bits, too far for an
    // int.
    for (size_t i = 0; i < n; ++i) v |= uint64_t(p_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
  }
  const uint8_t* p_;
  size_t size_;
  size_t pos_ = 0;
};

void WriteLocalHeader(ByteWriter& w, const TZipLocalHeader& h);
TZipLocalHeader ReadLocalHeader(ByteReader& r);
void WriteCentralHeader(ByteWriter& w, const TZipCentralDir& h);
TZipCentralDir ReadCentralHeader(ByteReader& r);
void WriteEnd(ByteWriter& w, const TZipCentralDirEnd& e);
TZipCentralDirEnd ReadEnd(ByteReader& r);
void WriteZip64End(ByteWriter& w, const TZip64CentralDirEnd& e);
TZip64CentralDirEnd ReadZip64End(ByteReader& r);
void WriteZip64Locator(ByteWriter& w, const TZip64CentralDirEndLocator& l);
TZip64CentralDirEndLocator ReadZip64Locator(ByteReader& r);

}  // namespace brv::zip
