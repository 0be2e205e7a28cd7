#pragma once
// Taking compressed data over from the previous archive of the same folder. The block deflate
// is deterministic: a block with the same bytes and the same dictionary compresses to the same
// bytes, so a file that is unchanged, or grew only at its end, can copy what it had instead of
// compressing it again. Each deflated member keeps, in a private central extra field that
// other readers skip, the settings it was made with and, when it has more than one block,
// each block's CRC-32 and compressed length.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zip/file_system.hpp"
#include "zip/zip_dir_item.hpp"

namespace brv::zip {

class TZipDirManager;

inline constexpr uint16_t kReuseFieldId = 0x5642;  // the bytes "BV"
// Blocks listed at most: the field must fit its 16-bit size. Later blocks are compressed.
inline constexpr size_t kMaxReuseBlocks = 8000;

struct ReuseBlock {
  uint32_t crc = 0;  // complemented CRC-32 of the block's input
  uint32_t compressedSize = 0;
};

// The field for a member deflated at `level`; `blocks` only for members of several blocks.
TZipExtraFieldDataBlock ReuseFieldOf(int level, const std::vector<ReuseBlock>& blocks);

// What an earlier member offers a new file of the same name.
struct ReusableMember {
  uint64_t dataOffset = 0;  // of its member data in the previous archive
  uint64_t size = 0;
  uint64_t blockCount = 0;  // of the whole member
  // Same size and time as the new file: only then may a one-block member be taken whole.
  bool sameStamp = false;
  std::vector<ReuseBlock> blocks;  // from its first block on
};

// Thrown when the previous archive fails while its bytes are being copied: the member is
// then written afresh.
struct PreviousArchiveFailed {};

// The previous archive, opened read-only and read with the same checks as any archive; every
// size and offset it states is checked before a byte of it is copied.
class PreviousArchive {
 public:
  ~PreviousArchive();
  PreviousArchive(const PreviousArchive&) = delete;
  PreviousArchive& operator=(const PreviousArchive&) = delete;

  // Null when `path` cannot be opened or read as an archive: then nothing is reused.
  static std::unique_ptr<PreviousArchive> Open(IFileSystem& fs, const std::wstring& path, bool oemNames);

  // Whether a member of that name, size, time and level was written with reuse records:
  // decided from the directory alone.
  bool HasCandidate(const TDirItem& item) const;
  // The CRC a one-block candidate's content must have to be taken whole.
  std::optional<uint32_t> CandidateCrc(const TDirItem& item) const;
  // The member that `item` may take data from; nothing when there is none, when it was made
  // otherwise, or when anything it states does not hold.
  std::optional<ReusableMember> Find(const TDirItem& item);
  // Passes `length` bytes from `offset` to `write`; false when `write` says cancel. Throws
  // PreviousArchiveFailed when they cannot be read.
  bool Copy(uint64_t offset, uint64_t length, const std::function<bool(const uint8_t*, size_t)>& write);
  // Stops all further reuse, after the archive failed once.
  void GiveUp() { failed_ = true; }

 private:
  PreviousArchive() = default;
  const TDirItem* Lookup(const TDirItem& item) const;

  std::unique_ptr<IFile> file_;
  std::unique_ptr<IFile> reader_;  // file_ through a buffer, for the headers and the data
  std::unique_ptr<TZipDirManager> dir_;
  uint64_t dataLimit_ = 0;
  bool failed_ = false;
  std::vector<uint8_t> buffer_;
};

}  // namespace brv::zip
