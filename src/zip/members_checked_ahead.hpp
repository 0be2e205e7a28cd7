#pragma once
// Members read back and checked by the workers ahead of their turn, so that testing an archive
// keeps every core busy. The caller still fires every event itself, in order and with the
// values one thread would give: each member's progress is recorded on the worker and replayed
// at its turn, and a member not checked ahead is simply read then, as with one thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zip/file_system.hpp"
#include "zip/member_io.hpp"
#include "zip/zip_dir_item.hpp"

namespace brv::zip {

class DeflatePool;
struct DeflateBlock;

// What reading one member gave: the progress it reported, and its result or its exception.
struct CheckedMember {
  bool ran = false;  // false: not checked ahead, to be read at its turn
  std::vector<uint64_t> progress;
  MemberResult result = MemberResult::Corrupt;
  std::exception_ptr error;
  // Fires the recorded progress through `callbacks`, then gives the result or raises the error.
  MemberResult Replay(const MemberCallbacks& callbacks, uint64_t size) const;
};

class MembersCheckedAhead {
 public:
  // `open` gives a worker a reader of its own on the archive (null when it cannot);
  // `dataLimit` and `component` are those of the caller's reading.
  MembersCheckedAhead(DeflatePool& pool, const TZipDirArray& items, std::function<std::unique_ptr<IFile>()> open,
                      uint64_t dataLimit, std::wstring component);
  // Work still queued or running is waited for and thrown away.
  ~MembersCheckedAhead();
  MembersCheckedAhead(const MembersCheckedAhead&) = delete;
  MembersCheckedAhead& operator=(const MembersCheckedAhead&) = delete;

  // The outcome for the entry at `position` when it is the next one checked ahead; null
  // otherwise. Valid until the next call.
  const CheckedMember* Take(size_t position);

 private:
  struct Job {
    DeflateBlock* block = nullptr;
    std::vector<size_t> positions;
    std::vector<CheckedMember> checked;
    size_t taken = 0;
  };
  void TopUp();
  void Send(std::unique_ptr<Job> job);

  DeflatePool& pool_;
  const TZipDirArray& items_;
  std::function<std::unique_ptr<IFile>()> open_;
  uint64_t dataLimit_;
  std::wstring component_;
  size_t next_ = 0;  // the first entry not yet queued
  std::deque<std::unique_ptr<Job>> jobs_;  // oldest first
};

}  // namespace brv::zip
