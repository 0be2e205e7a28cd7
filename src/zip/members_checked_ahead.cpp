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

MemberResult CheckedMember::Replay(const MemberCallbacks& callbacks, uint64_t size) const {
  for (uint64_t done : progress)
    if (!callbacks.beforeBlock(done, size)) return MemberResult::Cancelled;
  if (error) std::rethrow_exception(error);
  return result;
}

MembersCheckedAhead::MembersCheckedAhead(DeflatePool& pool, const TZipDirArray& items,
                                         std::function<std::unique_ptr<IFile>()> open, uint64_t dataLimit,
                                         std::wstring component)
    : pool_(pool), items_(items), open_(std::move(open)), dataLimit_(dataLimit), component_(std::move(component)) {
  TopUp();
}

MembersCheckedAhead::~MembersCheckedAhead() {
  for (auto& job : jobs_) {
    pool_.Wait(job->block);
    pool_.GiveBack(job->block);
  }
}

void MembersCheckedAhead::TopUp() {
  const size_t window = 2 * static_cast<size_t>(pool_.Threads());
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
  j.block = pool_.Take();
  j.block->task = [this, &j] {
    auto file = open_();
    if (!file) return;
    ReadAhead reader(*file, dataLimit_);
    MemberReadState state;
    for (size_t k = 0; k < j.positions.size(); ++k) {
      CheckedMember& c = j.checked[k];
      MemberCallbacks record;
      record.beforeBlock = [&c](uint64_t done, uint64_t) {
        c.progress.push_back(done);
        return true;
      };
      record.writeData = [](IFile&, const uint8_t*, size_t) { return true; };
      try {
        c.result = ReadMember(reader, items_[j.positions[k]], dataLimit_, nullptr, component_, record, state);
      } catch (...) {
        c.error = std::current_exception();
      }
      c.ran = true;
    }
  };
  pool_.Submit(j.block);
  jobs_.push_back(std::move(job));
}

const CheckedMember* MembersCheckedAhead::Take(size_t position) {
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
  if (jobs_.empty()) return nullptr;
  Job& front = *jobs_.front();
  if (front.positions[front.taken] != position) return nullptr;
  pool_.Wait(front.block);
  const CheckedMember& c = front.checked[front.taken++];
  return c.ran ? &c : nullptr;
}

}  // namespace brv::zip
