#pragma once
// Writing one new entry into the archive and reading one entry's data back.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zip/file_system.hpp"
#include "zip/strong_hash.hpp"
#include "zip/zip_dir_item.hpp"

namespace brv::zip {

class DeflatePool;
class PreviousArchive;

// The number of compression threads used unless told otherwise: the cores, at most 4.
int DefaultCompressionThreads();

enum class TZip64Mode { zmDisabled, zmAuto, zmAlways };

// The archiver's side of a member transfer: progress with cancel, and data writes that go
// through its disk-full handling. Both return false when the operation is cancelled.
struct MemberCallbacks {
  std::function<bool(uint64_t done, uint64_t total)> beforeBlock;
  std::function<bool(IFile& out, const uint8_t* data, size_t size)> writeData;
  // The source held more at the end of its reading than when it was opened: the member keeps
  // the size it had then. Optional.
  std::function<void(uint64_t stored, uint64_t now)> sourceGrew;
};

// A whole file read and deflated ahead of its turn: its size, CRC and deflate stream.
struct PreparedMember {
  uint64_t size = 0;
  uint32_t crc = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  StrongHash hash{};
  // `data` is the previous archive's member, proven to stand for the file.
  bool reused = false;
  bool reuseRefused = false;  // the previous archive's member had its CRC but not its bytes
};

struct MemberWriteOptions {
  TZip64Mode zip64Mode = TZip64Mode::zmAuto;
  bool unicodeNames = true;
  bool oemNames = true;
  std::wstring componentName;
  std::wstring sourcePath;  // named in the errors of this entry
  DeflatePool* pool = nullptr;  // compresses the blocks; none: one thread
  const PreparedMember* prepared = nullptr;  // the data as made ahead, written when there is no `source`
  // Where blocks that did not change may be copied from; none: every block is compressed.
  PreviousArchive* previous = nullptr;
  // Keeps the reuse record of a deflated member among its central extra fields.
  bool keepReuseRecords = false;
  // Grows by the bytes of the file whose compressed data was copied, when set.
  uint64_t* reusedBytes = nullptr;
  // Set when old data had the file's CRC but not its bytes, and the member was compressed.
  bool* reuseRefused = nullptr;
  // Set when every byte of the member's data was taken from the previous archive, each block
  // proven against the file: the CRC-32 of those compressed bytes, for the test that follows.
  std::optional<uint32_t>* copiedDataCrc = nullptr;
};

enum class MemberResult { Done, Cancelled, Corrupt };

// Writes `item` at the archive's current position: the local header, then (for a file) its
// data from `source`, then patches the header. `source` is null for a folder, and for a file
// made ahead, whose header is written complete.
MemberResult WriteMember(IFile& archive, TDirItem& item, IFile* source, const MemberWriteOptions& options,
                         const MemberCallbacks& callbacks);

struct Inflater;

// A buffer that only grows and is never cleared: each use writes its bytes before reading
// them, and clearing a megabyte for each small entry would cost more than reading the entry.
struct ScratchBuffer {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  // At least `n` bytes; what the buffer held is dropped when it has to grow.
  uint8_t* AtLeast(size_t n) {
    if (n > size) {
      bytes = std::make_unique_for_overwrite<uint8_t[]>(n);
      size = n;
    }
    return bytes.get();
  }
};

// What reading entries one after another reuses, owned by the run that reads them: the
// decompressor, reset between entries, and its input and output buffers.
struct MemberReadState {
  MemberReadState();
  ~MemberReadState();
  MemberReadState(const MemberReadState&) = delete;
  MemberReadState& operator=(const MemberReadState&) = delete;

  std::unique_ptr<Inflater> inflater;
  ScratchBuffer input;
  ScratchBuffer output;
};

// A member this process wrote from data taken over whole and proven against its file, as it
// wrote it: a test of the archive that follows reads its compressed bytes back and compares
// their CRC-32 instead of inflating them a second time.
struct WrittenCopy {
  uint64_t compressedSize = 0;
  uint64_t size = 0;
  uint32_t crc = 0;      // of the file's bytes
  uint32_t dataCrc = 0;  // of the compressed bytes
};

// The members copied whole, by local header offset. One is listed per unchanged file of a
// repeat backup, so each takes 16 bytes in offset order: its sizes and CRC are kept as one
// CRC-32 of them, which a test compares as it compares every other CRC-32.
class WrittenCopies {
 public:
  // Offsets come in ascending order as an archive is written; one at or before the last
  // replaces what was written from there on.
  void Add(uint64_t headerAt, const WrittenCopy& copy);
  // The compressed bytes' CRC-32 of the member at `headerAt` when it was written with these
  // sizes and CRC.
  std::optional<uint32_t> DataCrc(uint64_t headerAt, uint64_t compressedSize, uint64_t size, uint32_t crc) const;
  bool empty() const { return copies_.empty(); }
  void clear() { std::vector<Copy>().swap(copies_); }
  void reserve(size_t count) { copies_.reserve(count); }
  void swap(WrittenCopies& other) noexcept { copies_.swap(other.copies_); }

 private:
  struct Copy {
    uint64_t headerAt;
    uint32_t stamp;  // CRC-32 of the sizes and the CRC
    uint32_t dataCrc;
  };
  std::vector<Copy> copies_;
};

// Reads the data of `item` into `out` (null: only checked). `dataLimit` is where the central
// directory, or the file, ends; data running past it makes the entry corrupt. With `written`,
// a check of a member listed there with the same sizes and CRC compares its compressed bytes.
MemberResult ReadMember(IFile& archive, const TDirItem& item, uint64_t dataLimit, IFile* out,
                        const std::wstring& componentName, const MemberCallbacks& callbacks,
                        MemberReadState& state, const WrittenCopies* written = nullptr);

}  // namespace brv::zip
