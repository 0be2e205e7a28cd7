#include "zip/members_checked_ahead.hpp"

#include "zip/block_deflate.hpp"
#include "zip/read_ahead.hpp"

namespace brv::zip {
namespace {

// One job goes to one worker: many small members share a reader and its buffers, a large one
// has a job of its own. The jobs ahead hold only their results, the running ones a few MiB.
constexpr uint64_t kJobBytes = 1u << 20;
constexpr size_t kJobMembers = 128;

}  // namespace

MembersCheckedAhead::MembersCheckedAhead(DeflatePool& pool, const TZipDirArray& items,
                                         std::function<std::unique_ptr<IFile>()> open, uint64_t dataLimit,
                                         std::wstring component, const WrittenCopies* written)
    : pool_(pool),
      items_(items),
      open_(std::move(open)),
      dataLimit_(dataLimit),
      component_(std::move(component)),
      written_(written) {
  TopUp();
}

MembersCheckedAhead::~MembersCheckedAhead() {
  // A cancel must not wait for a large member to be read to its end.
  stop_ = true;
  for (auto& job : jobs_) {
    pool_.Wait(job->block);
    pool_.GiveBack(job->block);
  }
}

void MembersCheckedAhead::TopUp() {
  const size_t window = 8 * static_cast<size_t>(pool_.Threads());
  while (jobs_.size() < window && next_ < items_.Count()) {
    auto job = std::make_unique<Job>();
    uint64_t bytes = 0;
    for (; next_ < items_.Count() && job->positions.size() < kJobMembers && bytes < kJobBytes; ++next_) {
      const TDirItem& item = items_[next_];
      if (!item.Tagged || item.IsFolder()) continue;
      // A large member starts a job of its own.
      if (!job->positions.empty() && item.CompressedSize() >= kJobBytes) break;
      job->positions.push_back(next_);
      bytes += item.CompressedSize();
    }
    if (job->positions.empty()) break;
    Send(std::move(job));
  }
}

void MembersCheckedAhead::Send(std::unique_ptr<Job> job) {
  Job& j = *job;
  j.checked.resize(j.positions.size());
  j.block = pool_.Take(0);
  j.block->task = [this, &j] { Run(j); };
  pool_.Submit(j.block);
  jobs_.push_back(std::move(job));
}

void MembersCheckedAhead::Finish(Checked& c, bool ran) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    c.ran = ran;
    c.finished = true;
  }
  advanced_.notify_all();
}

void MembersCheckedAhead::Run(Job& j) {
  std::unique_ptr<IFile> file;
  std::optional<ReadAhead> reader;
  std::optional<MemberReadState> state;
  try {
    file = open_();
    if (file) {
      reader.emplace(*file, dataLimit_);
      state.emplace();
    }
  } catch (...) {
    reader.reset();  // the members are read at their turn, where the same fault shows
  }
  for (size_t k = 0; k < j.positions.size(); ++k) {
    Checked& c = j.checked[k];
    if (!reader || stop_) {
      Finish(c, false);
      continue;
    }
    MemberCallbacks record;
    record.beforeBlock = [this, &c](uint64_t done, uint64_t) {
      {
        std::lock_guard<std::mutex> guard(lock_);
        c.progress.push_back(done);
      }
      advanced_.notify_all();
      return !stop_;
    };
    record.writeData = [](IFile&, const uint8_t*, size_t) { return true; };
    MemberResult result = MemberResult::Corrupt;
    std::exception_ptr error;
    try {
      result = ReadMember(*reader, items_[j.positions[k]], dataLimit_, nullptr, component_, record, *state, written_);
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> guard(lock_);
      c.result = result;
      c.error = error;
    }
    Finish(c, true);
  }
}

std::optional<MemberResult> MembersCheckedAhead::Check(size_t position, const MemberCallbacks& callbacks,
                                                       uint64_t size) {
  // Jobs whose members are all behind go back to the pool.
  while (!jobs_.empty()) {
    Job& front = *jobs_.front();
    while (front.taken < front.positions.size() && front.positions[front.taken] < position) ++front.taken;
    if (front.taken < front.positions.size()) break;
    pool_.Wait(front.block);
    pool_.GiveBack(front.block);
    jobs_.pop_front();
  }
  TopUp();
  if (jobs_.empty()) return std::nullopt;
  Job& front = *jobs_.front();
  // A retried entry was taken already: it is read again by the caller.
  if (front.positions[front.taken] != position) return std::nullopt;
  Checked& c = front.checked[front.taken++];
  for (size_t k = 0;; ++k) {
    uint64_t done = 0;
    {
      std::unique_lock<std::mutex> guard(lock_);
      advanced_.wait(guard, [&] { return c.finished || c.progress.size() > k; });
      if (c.progress.size() <= k) {
        if (!c.ran) return std::nullopt;
        break;
      }
      done = c.progress[k];
    }
    // The caller's handlers run outside the lock: they may take their time.
    if (!callbacks.beforeBlock(done, size)) {
      stop_ = true;
      return MemberResult::Cancelled;
    }
  }
  if (c.error) std::rethrow_exception(c.error);
  return c.result;
}

}  // namespace brv::zip
