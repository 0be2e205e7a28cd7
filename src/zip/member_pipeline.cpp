#include "zip/member_pipeline.hpp"

#include <algorithm>

namespace brv::zip {
namespace {

// Data held ahead for the entries after the one being written, and for that one itself: the
// first lets many small entries be ready, the second keeps a large one streaming.
constexpr size_t kAheadBytes = 6 * 1024 * 1024;
constexpr size_t kCurrentBytes = 4 * 1024 * 1024;
// Progress reports of a tested entry carry no data but are still bounded.
constexpr size_t kMaxPieces = 1024;

// Stands in for the target while a worker reads: the data goes to the pipeline instead.
class NoFile : public IFile {
 public:
  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void*, size_t) override { return 0; }
  bool Seek(uint64_t) override { return false; }
  uint64_t Position() const override { return 0; }
  uint64_t Size() override { return 0; }
  bool Truncate() override { return false; }
  bool Flush() override { return false; }
  bool SetLastWriteTime(int64_t) override { return false; }
};

}  // namespace

MemberPipeline::MemberPipeline(std::vector<std::unique_ptr<IFile>> readers, uint64_t dataLimit,
                               std::wstring componentName, bool withData)
    : readers_(std::move(readers)), dataLimit_(dataLimit), componentName_(std::move(componentName)),
      withData_(withData) {
  workers_.reserve(readers_.size());
  try {
    for (auto& reader : readers_) workers_.emplace_back([this, r = reader.get()] { Work(*r); });
  } catch (...) {
    // No destructor runs for a half-made pipeline; a joinable thread left behind would end the program.
    Stop();
    throw;
  }
}

MemberPipeline::~MemberPipeline() { Stop(); }

void MemberPipeline::Stop() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    stopping_ = true;
    for (auto& job : jobs_) job->dropped = true;
  }
  workersWake_.notify_all();
  for (auto& worker : workers_) worker.join();
}

void MemberPipeline::Feed(size_t index, const TDirItem& item) {
  auto job = std::make_shared<Job>();
  job->index = index;
  job->item = item;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    jobs_.push_back(std::move(job));
  }
  workersWake_.notify_one();
}

size_t MemberPipeline::Ahead() {
  std::lock_guard<std::mutex> guard(mutex_);
  return jobs_.size();
}

void MemberPipeline::Drop(const std::shared_ptr<Job>& job) {
  job->dropped = true;
  heldBytes_ -= job->bytes;
  job->bytes = 0;
  job->pieces.clear();
}

void MemberPipeline::Advance(size_t index) {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    while (!jobs_.empty() && jobs_.front()->index < index) {
      Drop(jobs_.front());
      jobs_.pop_front();
      if (unclaimed_ > 0) --unclaimed_;
    }
  }
  // The next entry may now hold more, and room was freed.
  workersWake_.notify_all();
}

std::optional<MemberResult> MemberPipeline::Replay(size_t index, const MemberCallbacks& callbacks, IFile* out) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (jobs_.empty() || jobs_.front()->index != index || jobs_.front()->dropped) return std::nullopt;
  std::shared_ptr<Job> job = jobs_.front();
  // However the replay ends, what is left of this reading is not used again.
  struct DropAtEnd {
    MemberPipeline& pipeline;
    std::shared_ptr<Job> job;
    std::unique_lock<std::mutex>& lock;
    ~DropAtEnd() {
      if (!lock.owns_lock()) lock.lock();
      pipeline.Drop(job);
      lock.unlock();
      pipeline.workersWake_.notify_all();
    }
  } dropAtEnd{*this, job, lock};
  for (;;) {
    callerWake_.wait(lock, [&] { return !job->pieces.empty() || job->finished; });
    if (job->pieces.empty()) break;
    Piece piece = std::move(job->pieces.front());
    job->pieces.pop_front();
    heldBytes_ -= piece.data.size();
    job->bytes -= piece.data.size();
    lock.unlock();
    workersWake_.notify_all();
    if (piece.isData) {
      if (!callbacks.writeData(*out, piece.data.data(), piece.data.size())) return MemberResult::Cancelled;
    } else if (!callbacks.beforeBlock(piece.done, piece.total)) {
      return MemberResult::Cancelled;
    }
    lock.lock();
  }
  if (job->error) std::rethrow_exception(job->error);
  return job->result;
}

bool MemberPipeline::WaitForRoom(std::unique_lock<std::mutex>& lock, Job& job, size_t bytes) {
  workersWake_.wait(lock, [&] {
    if (job.dropped || stopping_) return true;
    if (job.pieces.size() >= kMaxPieces) return false;
    if (!jobs_.empty() && jobs_.front().get() == &job) return job.bytes == 0 || job.bytes + bytes <= kCurrentBytes;
    return heldBytes_ == 0 || heldBytes_ + bytes <= kAheadBytes;
  });
  return !job.dropped && !stopping_;
}

void MemberPipeline::Run(Job& job, IFile& reader, MemberReadState& state) {
  MemberCallbacks record;
  record.beforeBlock = [&](uint64_t done, uint64_t total) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!WaitForRoom(lock, job, 0)) return false;
    Piece piece;
    piece.done = done;
    piece.total = total;
    job.pieces.push_back(std::move(piece));
    lock.unlock();
    callerWake_.notify_all();
    return true;
  };
  record.writeData = [&](IFile&, const uint8_t* data, size_t size) {
    Piece piece;
    piece.isData = true;
    piece.data.assign(data, data + size);  // copied before waiting: inflating may go on meanwhile
    std::unique_lock<std::mutex> lock(mutex_);
    if (!WaitForRoom(lock, job, size)) return false;
    heldBytes_ += size;
    job.bytes += size;
    job.pieces.push_back(std::move(piece));
    lock.unlock();
    callerWake_.notify_all();
    return true;
  };
  NoFile target;
  MemberResult result = MemberResult::Corrupt;
  std::exception_ptr error;
  try {
    result = ReadMember(reader, job.item, dataLimit_, withData_ ? &target : nullptr, componentName_, record, state);
  } catch (...) {
    error = std::current_exception();
  }
  {
    std::lock_guard<std::mutex> guard(mutex_);
    job.finished = true;
    job.result = result;
    job.error = error;
  }
  callerWake_.notify_all();
}

void MemberPipeline::Work(IFile& reader) {
  // This worker's inflater and buffers, freed when this function returns, while the thread is
  // still whole: the runtime's thread-exit cleanup is not trusted with them.
  MemberReadState state;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    workersWake_.wait(lock, [&] { return stopping_ || unclaimed_ < jobs_.size(); });
    if (stopping_) return;
    std::shared_ptr<Job> job = jobs_[unclaimed_++];
    job->claimed = true;
    lock.unlock();
    Run(*job, reader, state);
    lock.lock();
  }
}

}  // namespace brv::zip
