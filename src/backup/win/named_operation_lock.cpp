#include "backup/win/named_operation_lock.hpp"

#include "backup/operation_record.hpp"
#include "win/new_file.hpp"

namespace brv::backup {

namespace {

// In the session's namespace: every copy of the program on this desktop, whoever started it.
constexpr wchar_t kMutexName[] = L"Local\\BrimvaultOperation";
// A record longer than this is no record of ours.
constexpr DWORD kRecordLimit = 256;

WallClockTime LocalNow() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace

NamedOperationLock::NamedOperationLock(const std::wstring& appDir) : recordPath_(appDir + kOperationRecordFile) {}

bool NamedOperationLock::Open() {
  if (!mutex_) mutex_.reset(::CreateMutexW(nullptr, FALSE, kMutexName));
  return static_cast<bool>(mutex_);
}

std::optional<RunningOperation> NamedOperationLock::Take(OperationKind kind) {
  // Without the mutex nobody can tell whether another copy writes the same folders: refused.
  if (!Open()) return RunningOperation{};
  const DWORD waited = ::WaitForSingleObject(mutex_.get(), 0);
  // An abandoned mutex is that of a copy that ended in the middle: its record is stale.
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return ReadRecord();
  held_.reset(mutex_.get());
  const win::WinResult<win::UniqueFileHandle> file = win::ReplaceWithNewFile(recordPath_);
  if (file) {
    const std::string line = OperationRecordLine(kind, LocalNow());
    DWORD written = 0;
    ::WriteFile(file.value().get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  // A record that cannot be written only leaves the refusal of another copy less precise.
  return std::nullopt;
}

void NamedOperationLock::Release() {
  // A record left behind names an operation that has ended; the next one replaces it.
  (void)win::RemoveNameNotFollowing(recordPath_);
  held_.reset();
}

bool NamedOperationLock::HeldElsewhere() {
  if (!Open()) return true;
  const DWORD waited = ::WaitForSingleObject(mutex_.get(), 0);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return true;
  // Only asked: given back at once.
  const win::MutexOwnership probe(mutex_.get());
  return false;
}

RunningOperation NamedOperationLock::ReadRecord() const {
  win::UniqueFileHandle file(::CreateFileW(recordPath_.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                           nullptr));
  if (!file) return {};
  std::string bytes(kRecordLimit, '\0');
  DWORD read = 0;
  if (!::ReadFile(file.get(), bytes.data(), kRecordLimit, &read, nullptr)) return {};
  bytes.resize(read);
  return ParseOperationRecord(bytes);
}

}  // namespace brv::backup
