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

NamedOperationLock::~NamedOperationLock() {
  if (mutex_) ::CloseHandle(mutex_);
}

bool NamedOperationLock::Open() {
  if (!mutex_) mutex_ = ::CreateMutexW(nullptr, FALSE, kMutexName);
  return mutex_ != nullptr;
}

std::optional<RunningOperation> NamedOperationLock::Take(OperationKind kind) {
  // Without the mutex nobody can tell whether another copy writes the same folders: refused.
  if (!Open()) return RunningOperation{};
  const DWORD waited = ::WaitForSingleObject(mutex_, 0);
  // An abandoned mutex is that of a copy that ended in the middle: its record is stale.
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return ReadRecord();
  DWORD error = 0;
  win::UniqueFileHandle file = win::ReplaceWithNewFile(recordPath_, error);
  if (file) {
    const std::string line = OperationRecordLine(kind, LocalNow());
    DWORD written = 0;
    ::WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  // A record that cannot be written only leaves the refusal of another copy less precise.
  return std::nullopt;
}

void NamedOperationLock::Release() {
  win::RemoveNameNotFollowing(recordPath_);
  if (mutex_) ::ReleaseMutex(mutex_);
}

bool NamedOperationLock::HeldElsewhere() {
  if (!Open()) return true;
  const DWORD waited = ::WaitForSingleObject(mutex_, 0);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return true;
  ::ReleaseMutex(mutex_);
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
