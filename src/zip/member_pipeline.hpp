#pragma once
// Reading entries ahead on worker threads while the caller writes them: the workers read,
// inflate and check the data of the next entries, and keep what each entry's reading would have
// reported, progress and data in order, for the caller to replay. Events and writes therefore
// happen on the caller's thread exactly as when it reads the entry itself.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "zip/member_io.hpp"

namespace brv::zip {

class MemberPipeline {
 public:
  // `readers` are the workers' own views of the archive, one each; `withData`: the data is
  // written somewhere, not only checked.
  MemberPipeline(std::vector<std::unique_ptr<IFile>> readers, uint64_t dataLimit, std::wstring componentName,
                 bool withData);
  ~MemberPipeline();
  MemberPipeline(const MemberPipeline&) = delete;
  MemberPipeline& operator=(const MemberPipeline&) = delete;

  // Entries the caller may process soon, by their position in the directory, in order.
  void Feed(size_t index, const TDirItem& item);
  // How many fed entries the caller has not passed yet.
  size_t Ahead();
  // The caller has come to entry `index`: what was read of earlier entries is thrown away.
  void Advance(size_t index);
  // Replays entry `index` through `callbacks` into `out`, as ReadMember would report it.
  // Nothing when the entry was not read ahead or its reading was already replayed once (a retry
  // reads it again itself).
  std::optional<MemberResult> Replay(size_t index, const MemberCallbacks& callbacks, IFile* out);

 private:
  struct Piece {
    uint64_t done = 0, total = 0;
    std::vector<uint8_t> data;  // empty: a progress report before a block
    bool isData = false;
  };
  struct Job {
    size_t index = 0;
    TDirItem item;
    std::deque<Piece> pieces;
    size_t bytes = 0;  // data held in `pieces`
    bool claimed = false, finished = false, dropped = false;
    MemberResult result = MemberResult::Corrupt;
    std::exception_ptr error;
  };

  // Ends the workers: what they still read is dropped.
  void Stop();
  void Work(IFile& reader);
  void Run(Job& job, IFile& reader, MemberReadState& state);
  // Waits until `job` may hold `bytes` more; false when its reading is no longer wanted.
  bool WaitForRoom(std::unique_lock<std::mutex>& lock, Job& job, size_t bytes);
  void Drop(const std::shared_ptr<Job>& job);

  std::vector<std::unique_ptr<IFile>> readers_;
  const uint64_t dataLimit_;
  const std::wstring componentName_;
  const bool withData_;
  std::mutex mutex_;
  std::condition_variable workersWake_, callerWake_;
  std::deque<std::shared_ptr<Job>> jobs_;  // fed and not passed, in order
  size_t unclaimed_ = 0;                   // position in jobs_ of the next job to start
  size_t heldBytes_ = 0;                   // data held by all jobs
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace brv::zip
