#pragma once
// Small files read and deflated by the workers ahead of their turn, so that a tree of many
// small files keeps every core busy and the caller's thread only writes. The writer takes them
// strictly in order, each before its first event; a file that could not be read ahead is
// simply not there, and is read at its turn as with one thread, so its failure comes where it
// always did.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "zip/block_deflate.hpp"
#include "zip/file_system.hpp"
#include "zip/member_io.hpp"

namespace brv::zip {

class SmallFilesAhead {
 public:
  // The files are opened through `fs` with `share`, on the workers; old data offered by Add
  // is read through `readOld`.
  SmallFilesAhead(DeflatePool& pool, IFileSystem& fs, FileShare share, OldBytesReader readOld = nullptr)
      : pool_(pool), fs_(fs), share_(share), readOld_(std::move(readOld)) {}
  // Work still queued or running is waited for and thrown away.
  ~SmallFilesAhead();
  SmallFilesAhead(const SmallFilesAhead&) = delete;
  SmallFilesAhead& operator=(const SmallFilesAhead&) = delete;

  // Few enough files are waiting that it is time to read more.
  bool Hungry() const;
  // No more may be read now: the bytes and files ahead are bounded whatever the tree.
  bool Full() const;
  // Queues the file `path`, listed with `size` bytes, to be read and deflated at `level`;
  // with `old`, the previous archive's bytes are taken instead when proven to stand for it.
  void Add(const std::wstring& path, int level, uint64_t size, std::optional<OldBlock> old = std::nullopt);
  // Hands the files queued since the last call to the workers.
  void Send();
  // The file `path` when it is the next one queued and could be read whole with its listed
  // size, compressed; valid until the next call.
  std::optional<PreparedMember> Take(const std::wstring& path);

 private:
  struct File {
    std::wstring path;
    DeflateBlock* batch;
    size_t piece;
    size_t size;
  };
  struct Batch {
    DeflateBlock* block = nullptr;
    size_t files = 0;
    size_t taken = 0;
    size_t bytes = 0;
    std::vector<std::wstring> paths;  // while gathered; then the workers' to read
  };

  DeflatePool& pool_;
  IFileSystem& fs_;
  FileShare share_;
  OldBytesReader readOld_;
  std::deque<File> files_;
  std::deque<Batch> batches_;  // oldest first; the last one is being gathered until sent
  bool gathering_ = false;
  size_t bytesAhead_ = 0;
};

}  // namespace brv::zip
