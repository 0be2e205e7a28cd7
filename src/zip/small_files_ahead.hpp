#pragma once
// Small files read on the caller's thread ahead of their turn and deflated by the workers in
// the meantime, so that a tree of many small files keeps every core busy. The writer takes
// them strictly in order; a file that could not be read ahead is simply not there, and is
// read at its turn as with one thread, so its failure comes where it always did.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "zip/file_system.hpp"
#include "zip/member_io.hpp"

namespace brv::zip {

class DeflatePool;
struct DeflateBlock;

class SmallFilesAhead {
 public:
  explicit SmallFilesAhead(DeflatePool& pool) : pool_(pool) {}
  // Work still queued or running is waited for and thrown away.
  ~SmallFilesAhead();
  SmallFilesAhead(const SmallFilesAhead&) = delete;
  SmallFilesAhead& operator=(const SmallFilesAhead&) = delete;

  // Few enough files are waiting that it is time to read more.
  bool Hungry() const;
  // No more may be read now: the bytes and files ahead are bounded whatever the tree.
  bool Full() const;
  // Reads all `size` bytes of `source`, to be deflated at `level`; false when it came back short.
  bool Add(const std::wstring& path, int level, IFile& source, uint64_t size);
  // Hands the files read since the last call to the workers.
  void Send();
  // The file `path` when it is the next one read ahead, compressed; valid until the next call.
  std::optional<PreparedMember> Take(const std::wstring& path);

 private:
  struct File {
    std::wstring path;
    DeflateBlock* batch;
    size_t piece;
  };
  struct Batch {
    DeflateBlock* block;
    size_t files;
    size_t taken = 0;
  };

  DeflatePool& pool_;
  std::deque<File> files_;
  std::deque<Batch> batches_;  // oldest first; the last one is being gathered until sent
  bool gathering_ = false;
  size_t bytesAhead_ = 0;
};

}  // namespace brv::zip
