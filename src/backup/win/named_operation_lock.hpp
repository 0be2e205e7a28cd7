#pragma once
// The operation lock that the program's copies on one desktop share: a named mutex of the
// session, held for the operation's length, and the record of what runs beside the settings
// file, in the program's own folder, which only administrators can write to.
#include <windows.h>

#include <string>

#include "backup/operation_guard.hpp"
#include "win/unique_handle.hpp"

namespace brv::backup {

class NamedOperationLock : public ProcessOperationLock {
 public:
  // `appDir` with its trailing backslash: the folder of the settings file.
  explicit NamedOperationLock(const std::wstring& appDir);
  NamedOperationLock(const NamedOperationLock&) = delete;
  NamedOperationLock& operator=(const NamedOperationLock&) = delete;

  std::optional<RunningOperation> Take(OperationKind kind) override;
  void Release() override;
  bool HeldElsewhere() override;

 private:
  bool Open();
  RunningOperation ReadRecord() const;

  std::wstring recordPath_;
  // Declared in this order so that a held lock is given back before the handle closes.
  win::UniqueKernelHandle mutex_;
  win::MutexOwnership held_;
};

}  // namespace brv::backup
