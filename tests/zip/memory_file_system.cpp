/*
 * Keeps a file system in memory as a sorted map from full path to node, where a node is either a
 * folder or a file's bytes with its attributes and time. Opening or creating a file hands out a
 * handle that shares the node and has its own position, so what one handle writes another on the
 * same node reads at once. Handles and path operations keep one shared byte count, `used`, and
 * writes measure it against the limit to act out a full disk. Times are ticks since 1601,
 * converted to and from calendar dates by plain arithmetic, without the platform's clock or time
 * zone.
 */
#include "memory_file_system.hpp"

#include <algorithm>
#include <cstring>

namespace brv::zip::test {
namespace {

constexpr int64_t kTicksPerSecond = 10000000;
// Added when going to ticks and subtracted when coming back: 1970-01-01 00:00 is tick
// 116444736000000000.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so that a leap day falls at the end of its year: January and
  // February belong to the year before.
  y -= m <= 2;
  // Rounds down for negative years too, which keeps `yoe` within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
  // 719468 gives day 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Undoes the shift to March years. Day 0 gives era 4, yoe 369 and mp 10, so month 1, and 369 +
  // 1600 + 1 is 1970.
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// Shares ownership of its node, so the bytes stay readable after the path is deleted or replaced.
// The file system is held by reference only and must outlive the handle.
class MemoryFile : public IFile {
 public:
  MemoryFile(std::shared_ptr<MemoryFileSystem::Node> node, MemoryFileSystem& fs, size_t limit)
      : node_(std::move(node)), fs_(fs), limit_(limit) {}
  size_t Read(void* buffer, size_t size) override {
    auto& d = node_->data;
    // Seek accepts positions past the end, so this is tested first: the unsigned subtraction would
    // wrap around.
    size_t n = pos_ >= d.size() ? 0 : static_cast<size_t>(std::min<uint64_t>(size, d.size() - pos_));
    if (n) std::memcpy(buffer, d.data() + pos_, n);
    pos_ += n;
    return n;
  }
  // Leaves the handle's position alone, unlike Read.
  size_t ReadAt(uint64_t offset, void* buffer, size_t size) override {
    const auto& d = node_->data;
    size_t n = offset >= d.size() ? 0 : static_cast<size_t>(std::min<uint64_t>(size, d.size() - offset));
    if (n) std::memcpy(buffer, d.data() + offset, n);
    return n;
  }
  size_t Write(const void* data, size_t size) override {
    auto& d = node_->data;
    // Only what still fits is stored: the engine sees a full disk.
    const uint64_t room = limit_ > fs_.used ? limit_ - fs_.used : 0;
    // With limit 100, 90 bytes used and a file of 20, maxEnd is 30: a write of 30 bytes at
    // position 15 is cut to 15, of which 5 overwrite and 10 are appended.
    const uint64_t maxEnd = d.size() + room;
    if (pos_ + size > maxEnd) size = pos_ >= maxEnd ? 0 : static_cast<size_t>(maxEnd - pos_);
    if (size == 0) return 0;
    const uint64_t end = pos_ + size;
    // Must come before the resize below, so that the zeros filling a gap are counted as used as
    // well.
    if (end > d.size()) fs_.used += static_cast<size_t>(end - d.size());
    if (pos_ > d.size()) d.resize(static_cast<size_t>(pos_));  // a gap reads as zeros
    // The part over existing bytes is copied, the rest appended: no clearing before the copy.
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t over = static_cast<size_t>(std::min<uint64_t>(size, d.size() - pos_));
    if (over) std::memcpy(d.data() + pos_, bytes, over);
    d.insert(d.end(), bytes + over, bytes + size);
    pos_ += size;
    return size;
  }
  bool Seek(uint64_t position) override {
    pos_ = position;
    return true;
  }
  uint64_t Position() const override { return pos_; }
  uint64_t Size() override { return node_->data.size(); }
  // Cuts the file at the current position and gives the bytes back to the limit. A position at or
  // past the end changes nothing; the file is never lengthened.
  bool Truncate() override {
    auto& d = node_->data;
    if (pos_ < d.size()) {
      fs_.used -= d.size() - static_cast<size_t>(pos_);
      d.resize(static_cast<size_t>(pos_));
    }
    return true;
  }
  bool Flush() override { return true; }
  bool SetLastWriteTime(int64_t ticks) override {
    node_->lastWrite = ticks;
    return true;
  }

 private:
  std::shared_ptr<MemoryFileSystem::Node> node_;
  MemoryFileSystem& fs_;
  size_t limit_;
  uint64_t pos_ = 0;
};

}  // namespace

MemoryFileSystem::MemoryFileSystem(std::wstring current, size_t limit) : current_(std::move(current)), limit_(limit) {
  CreateFolders(current_);
}

// Stores the file without looking at the limit or the parent folder, so `used` may pass the limit;
// Write then finds no room.
void MemoryFileSystem::PutFile(const std::wstring& path, const uint8_t* data, size_t size) {
  auto node = std::make_shared<Node>();
  node->data.assign(data, data + size);
  used += size;
  nodes_[path] = node;
}

bool MemoryFileSystem::ParentIsFolder(const std::wstring& path) const {
  size_t sep = path.find_last_of(L"\\/");
  // A bare name, or one directly below a leading separator, needs no folder entry.
  if (sep == std::wstring::npos || sep == 0) return true;
  auto it = nodes_.find(path.substr(0, sep));
  return it != nodes_.end() && it->second->folder;
}

std::unique_ptr<IFile> MemoryFileSystem::OpenNode(const std::shared_ptr<Node>& node) {
  return std::make_unique<MemoryFile>(node, *this, limit_);
}

// An unknown folder gives an empty list, not a failure.
std::optional<std::vector<FileInfo>> MemoryFileSystem::List(const std::wstring& folder, FsError*) {
  std::vector<FileInfo> out;
  std::wstring prefix = folder;
  if (prefix.empty() || !IsPathSep(prefix.back())) prefix += kPathSep;
  // The map is sorted, so the paths that share the prefix stand together and the walk can stop at
  // the first that differs.
  for (auto it = nodes_.lower_bound(prefix); it != nodes_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it) {
    std::wstring name = it->first.substr(prefix.size());
    // Keeps direct children only: for "mail", "mail/a" is listed and "mail/a/b" is skipped.
    if (name.empty() || name.find_first_of(L"\\/") != std::wstring::npos) continue;
    out.push_back(*Stat(it->first));
  }
  return out;
}

std::optional<FileInfo> MemoryFileSystem::Stat(const std::wstring& path) {
  auto it = nodes_.find(path);
  if (it == nodes_.end()) return std::nullopt;
  FileInfo info;
  size_t sep = path.find_last_of(L"\\/");
  info.name = sep == std::wstring::npos ? path : path.substr(sep + 1);
  info.attributes = it->second->folder ? attr::kFolder : it->second->attributes;
  info.size = it->second->data.size();
  info.lastWrite = it->second->lastWrite;
  return info;
}

std::unique_ptr<IFile> MemoryFileSystem::Open(const std::wstring& path, FileAccess, FileShare, FsError*) {
  auto it = nodes_.find(path);
  if (it == nodes_.end() || it->second->folder) return nullptr;
  return OpenNode(it->second);
}

std::unique_ptr<IFile> MemoryFileSystem::Create(const std::wstring& path, FileShare, FsError*) {
  // Checked before the lookup below, which inserts an empty slot for a new path; returning after
  // that would leave a null node in the map.
  if (!ParentIsFolder(path)) return nullptr;
  auto& slot = nodes_[path];
  if (slot && slot->folder) return nullptr;
  if (slot) used -= slot->data.size();
  // A fresh node rather than cleared data: handles already open on the old file keep its bytes.
  slot = std::make_shared<Node>();
  return OpenNode(slot);
}

std::unique_ptr<IFile> MemoryFileSystem::CreateNew(const std::wstring& path, FsError* error) {
  if (nodes_.count(path)) return nullptr;
  return Create(path, FileShare::None, error);
}

bool MemoryFileSystem::Replace(const std::wstring& from, const std::wstring& to, FsError*) {
  auto it = nodes_.find(from);
  if (it == nodes_.end()) return false;
  // Holds the node across the erase, which invalidates the iterator. Its bytes are already in
  // `used`, so only those of a file it displaces are subtracted.
  auto node = it->second;
  nodes_.erase(it);
  auto& slot = nodes_[to];
  if (slot) used -= slot->data.size();
  slot = node;
  return true;
}

bool MemoryFileSystem::CreateFolders(const std::wstring& path, FsError*) {
  // Each prefix that ends at a separator, then the whole path: "a/b" makes "a" and "a/b". Starting
  // at 1 keeps a leading separator from yielding an empty name. If a file is in the way the call
  // fails, but folders made before it stay.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i != path.size() && !IsPathSep(path[i])) continue;
    std::wstring part = path.substr(0, i);
    auto it = nodes_.find(part);
    if (it != nodes_.end()) {
      if (!it->second->folder) return false;
      continue;
    }
    auto node = std::make_shared<Node>();
    node->folder = true;
    nodes_[part] = node;
  }
  return true;
}

bool MemoryFileSystem::Delete(const std::wstring& path) {
  auto it = nodes_.find(path);
  if (it == nodes_.end() || it->second->folder) return false;
  used -= it->second->data.size();
  nodes_.erase(it);
  return true;
}

bool MemoryFileSystem::SetAttributes(const std::wstring& path, uint32_t attributes) {
  auto it = nodes_.find(path);
  if (it == nodes_.end()) return false;
  // For a folder the call succeeds without effect; Stat reports the fixed folder attribute.
  if (!it->second->folder) it->second->attributes = attributes;
  return true;
}

// Local time is UTC here.
std::optional<LocalDateTime> MemoryFileSystem::ToLocal(int64_t ticks) {
  int64_t seconds = ticks / kTicksPerSecond - kSecondsFrom1601To1970;
  // Rounds down, so times before 1970 keep a positive rest: second -1 is day -1 with rest 86399,
  // which is 23:59:59.
  int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  int64_t rest = seconds - days * 86400;
  LocalDateTime t{};
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::optional<int64_t> MemoryFileSystem::FromLocal(const LocalDateTime& l) {
  // Comes before the casts to unsigned, where a negative month or day would turn into a huge one.
  if (l.month < 1 || l.month > 12 || l.day < 1 || l.day > 31) return std::nullopt;
  int64_t days = DaysFromCivil(l.year, static_cast<unsigned>(l.month), static_cast<unsigned>(l.day));
  int64_t seconds = days * 86400 + l.hour * 3600 + l.minute * 60 + l.second;
  return (seconds + kSecondsFrom1601To1970) * kTicksPerSecond;
}

}  // namespace brv::zip::test
