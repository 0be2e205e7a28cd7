#pragma once
// One backup or restore at a time: both keep the windows responsive while they run, so a
// click or the daily timer could otherwise start a second one on the same archive component.
#include <functional>

namespace brv::backup {

class OperationGuard {
 public:
  // Takes the process's one operation slot; `Held()` tells whether it was free.
  OperationGuard();
  ~OperationGuard();
  OperationGuard(const OperationGuard&) = delete;
  OperationGuard& operator=(const OperationGuard&) = delete;

  bool Held() const { return held_; }
  // Whether any backup or restore is running now.
  static bool Busy();
  // Told `true` when an operation starts and `false` when it has ended, however it ended, so
  // that the windows can keep their other commands off meanwhile. One listener per process.
  static void SetBusyListener(std::function<void(bool busy)> listener);

 private:
  bool held_;
};

}  // namespace brv::backup
