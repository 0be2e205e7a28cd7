/*
 * Turns ZIP records into bytes and back field by field, so neither struct padding nor the host's
 * byte order reaches the archive. Each Write function and its Read twin list the same fields in
 * the same order and widths, and the two must change together. The header readers do not judge
 * what they read: the caller has to look at the signature and at the reader's ok flag. The loader
 * of the Unicode name block is stricter and refuses a wrong id, a wrong signature or a block that
 * is too short.
 */
#include "zip/zip_records.hpp"

#include "common/codepage.hpp"

namespace brv::zip {

// The block holds the signature, the number of UTF-16 units and the units at two bytes each, so a
// three-unit name takes 4 + 4 + 6 = 14 bytes.
TZipExtraFieldDataBlock TUnicodeExtendedInfo::SaveToStream() const {
  ByteWriter w;
  w.U32(FAdditionalSignature);
  w.U32(static_cast<uint32_t>(FName.size()));
  for (char16_t c : FName) w.U16(static_cast<uint16_t>(c));
  TZipExtraFieldDataBlock block;
  block.headerID = kUnicodeFieldId;
  // The size has to be taken before the move below empties the writer's buffer.
  block.dataSize = static_cast<uint16_t>(w.bytes.size());
  block.pData = std::move(w.bytes);
  return block;
}

bool TUnicodeExtendedInfo::LoadFromStream(const std::vector<uint8_t>& data) {
  ByteReader r(data.data(), data.size());
  uint32_t sig = r.U32();
  uint32_t n = r.U32();
  // Fewer than 8 bytes leave ok false. Nothing has been assigned yet, so a refused block keeps the
  // old signature and name.
  if (!r.ok || sig != kNucxSig) return false;
  // A count larger than the block holds is cut to what is there.
  if (n > r.Remaining() / 2) n = static_cast<uint32_t>(r.Remaining() / 2);
  FAdditionalSignature = sig;
  FName.clear();
  // With 6 bytes left, a stated count of 100 has been cut to 3, so these reads stay inside the
  // block. An odd last byte is ignored.
  for (uint32_t i = 0; i < n; ++i) FName += static_cast<char16_t>(r.U16());
  return true;
}

bool TUnicodeExtendedInfo::Load(const TZipExtraFieldDataBlock& block, std::u16string& name) {
  if (block.headerID != kUnicodeFieldId) return false;
  // Parsing goes into a temporary, so the caller's name changes only on success.
  TUnicodeExtendedInfo info;
  if (!info.LoadFromStream(block.pData)) return false;
  name = info.FName;
  return true;
}

TZipExtraFieldDataBlock UnicodeFieldOf(const std::wstring& name) {
  TUnicodeExtendedInfo info;
  info.FName = WideToUtf16(name);
  return info.SaveToStream();
}

// The fields add up to kLocalHeaderSize. The name and extra data announced by the last two lengths
// must be appended by the caller.
void WriteLocalHeader(ByteWriter& w, const TZipLocalHeader& h) {
  w.U32(h.signature); w.U16(h.extractVersion); w.U16(h.genPurposeFlag); w.U16(h.compMethod);
  w.U16(h.lastModTime); w.U16(h.lastModDate); w.U32(h.crc32); w.U32(h.compSize); w.U32(h.unCompSize);
  w.U16(h.nameLength); w.U16(h.extraLength);
}

// If the data ends early, the remaining fields become zero, not their struct defaults, so a cut
// header can still show a valid signature.
TZipLocalHeader ReadLocalHeader(ByteReader& r) {
  TZipLocalHeader h;
  h.signature = r.U32(); h.extractVersion = r.U16(); h.genPurposeFlag = r.U16(); h.compMethod = r.U16();
  h.lastModTime = r.U16(); h.lastModDate = r.U16(); h.crc32 = r.U32(); h.compSize = r.U32();
  h.unCompSize = r.U32(); h.nameLength = r.U16(); h.extraLength = r.U16();
  return h;
}

void WriteCentralHeader(ByteWriter& w, const TZipCentralDir& h) {
  w.U32(h.signature); w.U16(h.versionMadeBy); w.U16(h.extractVersion); w.U16(h.genPurposeFlag);
  w.U16(h.compMethod); w.U16(h.lastModTime); w.U16(h.lastModDate); w.U32(h.crc32); w.U32(h.compSize);
  w.U32(h.unCompSize); w.U16(h.nameLength); w.U16(h.extraLength); w.U16(h.commentLength);
  w.U16(h.diskNumberStart); w.U16(h.internalAttr); w.U32(h.externalAttr); w.U32(h.relOffsetLH);
}

// Leaves the reader right behind the 46 fixed bytes. The next header starts only after nameLength
// + extraLength + commentLength more bytes.
TZipCentralDir ReadCentralHeader(ByteReader& r) {
  TZipCentralDir h;
  h.signature = r.U32(); h.versionMadeBy = r.U16(); h.extractVersion = r.U16(); h.genPurposeFlag = r.U16();
  h.compMethod = r.U16(); h.lastModTime = r.U16(); h.lastModDate = r.U16(); h.crc32 = r.U32();
  h.compSize = r.U32(); h.unCompSize = r.U32(); h.nameLength = r.U16(); h.extraLength = r.U16();
  h.commentLength = r.U16(); h.diskNumberStart = r.U16(); h.internalAttr = r.U16(); h.externalAttr = r.U32();
  h.relOffsetLH = r.U32();
  return h;
}

void WriteEnd(ByteWriter& w, const TZipCentralDirEnd& e) {
  w.U32(e.signature); w.U16(e.diskNumber); w.U16(e.startDiskNumber); w.U16(e.entriesOnDisk);
  w.U16(e.entriesCentralDir); w.U32(e.centralDirSize); w.U32(e.offsetStartDir); w.U16(e.commentLength);
}

// Escape values such as kEscape16 come back as they are; fetching the zip64 figures is up to the
// caller.
TZipCentralDirEnd ReadEnd(ByteReader& r) {
  TZipCentralDirEnd e;
  e.signature = r.U32(); e.diskNumber = r.U16(); e.startDiskNumber = r.U16(); e.entriesOnDisk = r.U16();
  e.entriesCentralDir = r.U16(); e.centralDirSize = r.U32(); e.offsetStartDir = r.U32();
  e.commentLength = r.U16();
  return e;
}

// centralDirEndSize is written as given and not computed from the fields.
void WriteZip64End(ByteWriter& w, const TZip64CentralDirEnd& e) {
  w.U32(e.signature); w.U64(e.centralDirEndSize); w.U16(e.versionMadeBy); w.U16(e.versionNeededToExtract);
  w.U32(e.diskNumber); w.U32(e.startDiskNumber); w.U64(e.entriesOnDisk); w.U64(e.entriesCentralDir);
  w.U64(e.centralDirSize); w.U64(e.offsetStartDir);
}

TZip64CentralDirEnd ReadZip64End(ByteReader& r) {
  TZip64CentralDirEnd e;
  e.signature = r.U32(); e.centralDirEndSize = r.U64(); e.versionMadeBy = r.U16();
  e.versionNeededToExtract = r.U16(); e.diskNumber = r.U32(); e.startDiskNumber = r.U32();
  e.entriesOnDisk = r.U64(); e.entriesCentralDir = r.U64(); e.centralDirSize = r.U64();
  e.offsetStartDir = r.U64();
  return e;
}

void WriteZip64Locator(ByteWriter& w, const TZip64CentralDirEndLocator& l) {
  w.U32(l.signature); w.U32(l.startDiskNumber); w.U64(l.offsetStartDirEnd); w.U32(l.totalNumberOfDisks);
}

TZip64CentralDirEndLocator ReadZip64Locator(ByteReader& r) {
  TZip64CentralDirEndLocator l;
  l.signature = r.U32(); l.startDiskNumber = r.U32(); l.offsetStartDirEnd = r.U64();
  l.totalNumberOfDisks = r.U32();
  return l;
}

}  // namespace brv::zip
