#pragma once
// Taking compressed data over from the previous archive of the same folder. The block deflate
// is deterministic: a block with the same bytes and the same dictionary compresses to the same
// bytes, so a file that is unchanged, or grew only at its end, can copy what it had instead of
// compressing it again. Each deflated member keeps, in a private central extra field that
// other readers skip, the settings it was made with and each block's CRC-32, SHA-256 and
// compressed length. Old bytes are taken only when they are proven to inflate to the new
// file's bytes (block_deflate.hpp): the previous archive may have been changed by anyone who
// can write to the backup folder.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zip/block_deflate.hpp"
#include "zip/file_system.hpp"
#include "zip/strong_hash.hpp"
#include "zip/zip_dir_item.hpp"
#include "zip/zip_dir_manager.hpp"

namespace brv::zip {


inline constexpr uint16_t kReuseFieldId = 0x5642;  // the bytes "BV"
// Blocks listed at most: the field, with the entry's other extra fields, must fit their 16-bit
// size. Later blocks are compressed.
inline constexpr size_t kMaxReuseBlocks = 1500;

struct ReuseBlock {
  uint32_t crc = 0;  // complemented CRC-32 of the block's input
  uint32_t compressedSize = 0;
  StrongHash hash{};  // of the block's input
};

// The field for a member deflated at `level`, with at most `maxBytes` bytes of data.
TZipExtraFieldDataBlock ReuseFieldOf(int level, const std::vector<ReuseBlock>& blocks, size_t maxBytes = 0xFFFF);

// What an earlier member offers a new file of the same name.
struct ReusableMember {
  uint64_t dataOffset = 0;  // of its member data in the previous archive
  uint64_t size = 0;
  uint64_t blockCount = 0;  // of the whole member
  // Same size and time as the new file: only then may a one-block member be taken whole.
  bool sameStamp = false;
  std::vector<ReuseBlock> blocks;  // from its first block on
};

// The previous archive, opened read-only and read with the same checks as any archive; every
// size and offset it states is checked before a byte of it is copied. Of its directory only
// where each entry's header lies and its name's hash stay in memory: a new archive of the
// same hundred thousand files is held beside it. An entry is read again when asked for.
class PreviousArchive {
 public:
  ~PreviousArchive();
  PreviousArchive(const PreviousArchive&) = delete;
  PreviousArchive& operator=(const PreviousArchive&) = delete;

  // Null when `path` cannot be opened or read as an archive: then nothing is reused.
  static std::unique_ptr<PreviousArchive> Open(IFileSystem& fs, const std::wstring& path, bool oemNames);

  // The old block of a one-block file of the same name, size and time, which it may take
  // whole when its bytes still stand for the file's.
  std::optional<OldBlock> WholeCandidate(const TDirItem& item);
  // The member that `item` may take data from; nothing when there is none, when it was made
  // otherwise, or when anything it states does not hold.
  std::optional<ReusableMember> Find(const TDirItem& item);
  // Reads the archive's bytes for the workers, on a handle of their own; bytes at or past
  // the directory are never read.
  OldBytesReader Reader();

 private:
  PreviousArchive() = default;
  bool IndexDirectory(IFileSystem& fs, const std::wstring& path);
  bool ReadEntryAt(uint64_t& at, TZipDirManager::CentralScratch& scratch, TDirItem& item);
  std::optional<TDirItem> Lookup(const TDirItem& item);

  std::unique_ptr<IFile> file_;
  std::unique_ptr<IFile> reader_;  // file_ through a buffer, for the local headers
  std::unique_ptr<IFile> shared_;  // read at offsets by the workers alone
  std::unique_ptr<IFile> directory_;  // its central headers, through a buffer
  std::unique_ptr<IFile> directoryReader_;
  uint64_t dataLimit_ = 0;
  uint64_t directoryStart_ = 0;
  uint64_t directoryEnd_ = 0;
  bool oemNames_ = false;
  // Each entry's name hash and where its central header lies in the directory, ordered by
  // hash and, among equal hashes, in directory order.
  struct Indexed {
    uint32_t hash;
    uint32_t headerAt;
  };
  std::vector<Indexed> index_;
};

}  // namespace brv::zip
