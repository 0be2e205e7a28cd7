#pragma once
// Members read back and checked by the workers ahead of their turn, so that testing an archive
// keeps every core busy. The caller still fires every event itself, in order and with the
// values one thread would give: each member's progress is recorded on the worker and passed
// on at its turn as it comes, and a member not checked ahead is read then, as with one thread.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zip/file_system.hpp"
#include "zip/member_io.hpp"
#include "zip/zip_dir_item.hpp"

namespace brv::zip {

class DeflatePool;
struct DeflateBlock;

class MembersCheckedAhead {
 public:
  // `open` gives a worker a reader of its own on the archive (null when it cannot);
  // `dataLimit` and `component` are those of the caller's reading.
  // `written` as for ReadMember.
  MembersCheckedAhead(DeflatePool& pool, const TZipDirArray& items, std::function<std::unique_ptr<IFile>()> open,
                      uint64_t dataLimit, std::wstring component, const WrittenCopies* written = nullptr);
  // Work still queued or running is stopped, waited for and thrown away.
  ~MembersCheckedAhead();
  MembersCheckedAhead(const MembersCheckedAhead&) = delete;
  MembersCheckedAhead& operator=(const MembersCheckedAhead&) = delete;

  // The check of the entry at `position` of `size` bytes, its progress fired through
  // `callbacks` as the worker reports it: the result, or the worker's exception raised here.
  // Nothing when the entry is not being checked ahead; the caller reads it itself then.
  std::optional<MemberResult> Check(size_t position, const MemberCallbacks& callbacks, uint64_t size);

 private:
  // What reading one member gives; guarded by lock_ while its job runs.
  struct Checked {
    bool finished = false;
    bool ran = false;  // false: not read ahead after all
    std::vector<uint64_t> progress;
    MemberResult result = MemberResult::Corrupt;
    std::exception_ptr error;
  };
  struct Job {
    DeflateBlock* block = nullptr;
    std::vector<size_t> positions;
    std::deque<Checked> checked;
    size_t taken = 0;
  };
  void TopUp();
  void Send(std::unique_ptr<Job> job);
  void Run(Job& job);
  void Finish(Checked& c, bool ran);

  DeflatePool& pool_;
  const TZipDirArray& items_;
  std::function<std::unique_ptr<IFile>()> open_;
  uint64_t dataLimit_;
  std::wstring component_;
  const WrittenCopies* written_;
  size_t next_ = 0;  // the first entry not yet queued
  std::deque<std::unique_ptr<Job>> jobs_;  // oldest first
  std::mutex lock_;
  std::condition_variable advanced_;
  std::atomic<bool> stop_{false};
};

}  // namespace brv::zip
