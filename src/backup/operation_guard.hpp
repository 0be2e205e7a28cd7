#pragma once
// One backup, restore or check at a time, across every copy of the program on the desktop: the
// window's copy, the daily run and the command line. Within a process they keep the windows
// responsive while they run, so a click or the daily timer could otherwise start a second one
// on the same archive component; across processes two of them would write the same folders.
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace brv::backup {

enum class OperationKind { Backup, Restore, Check, Recovery };

// What runs in another copy, as that copy recorded it.
struct RunningOperation {
  std::optional<OperationKind> kind;  // none when the record could not be read
  std::wstring since;                 // "YYYY-MM-DD hh:nn:ss", local time; empty when unknown
};

// The lock that the copies of the program share. Taken once per operation, on the thread that
// runs it.
class ProcessOperationLock {
 public:
  virtual ~ProcessOperationLock() = default;
  // Takes the lock for `kind`; nullopt when taken, otherwise what holds it.
  virtual std::optional<RunningOperation> Take(OperationKind kind) = 0;
  virtual void Release() = 0;
  // Whether another copy holds it now, without taking it.
  virtual bool HeldElsewhere() = 0;
};

// The one operation slot of a process. The program owns it and hands it to every operation;
// everything of one process runs on the user-interface thread, so a plain flag suffices.
class OperationSlot {
 public:
  OperationSlot() = default;
  OperationSlot(const OperationSlot&) = delete;
  OperationSlot& operator=(const OperationSlot&) = delete;

  // Whether any backup or restore of this process is running now.
  bool Busy() const { return busy_; }
  // Whether another copy of the program runs one now.
  bool BusyElsewhere() const;
  // Told `true` when an operation starts and `false` when it has ended, however it ended, so
  // that the windows can keep their other commands off meanwhile.
  void SetBusyListener(std::function<void(bool busy)> listener) { busyListener_ = std::move(listener); }
  // The lock shared with the other copies; null for this process alone. It must outlive
  // every guard.
  void SetProcessLock(ProcessOperationLock* lock) { lock_ = lock; }
  // Told when another copy's operation refuses one here, so that the door can say what runs
  // and since when.
  void SetRefusalListener(std::function<void(const RunningOperation& running)> listener) {
    refusalListener_ = std::move(listener);
  }

 private:
  friend class OperationGuard;
  // The windows' state is no reason to fail or to keep the slot: a listener's error is dropped.
  void Tell(bool busy) noexcept;

  bool busy_ = false;
  ProcessOperationLock* lock_ = nullptr;
  std::function<void(bool)> busyListener_;
  std::function<void(const RunningOperation&)> refusalListener_;
};

class OperationGuard {
 public:
  // Takes the slot, first within the process, then across the copies when a shared lock is
  // set; `Held()` tells whether it was free.
  OperationGuard(OperationSlot& slot, OperationKind kind);
  ~OperationGuard();
  OperationGuard(const OperationGuard&) = delete;
  OperationGuard& operator=(const OperationGuard&) = delete;

  bool Held() const { return held_; }

 private:
  OperationSlot& slot_;
  bool held_ = false;
  bool heldAcross_ = false;
};

}  // namespace brv::backup
