#include "backup/operation_guard.hpp"

#include <utility>

namespace brv::backup {

namespace {
// Everything of one process runs on the user-interface thread, so a plain flag suffices.
bool g_busy = false;
ProcessOperationLock* g_lock = nullptr;

std::function<void(bool)>& Listener() {
  static std::function<void(bool)> listener;
  return listener;
}

std::function<void(const RunningOperation&)>& RefusalListener() {
  static std::function<void(const RunningOperation&)> listener;
  return listener;
}

// The windows' state is no reason to fail or to keep the slot: a listener's error is dropped.
void Tell(bool busy) noexcept {
  try {
    if (Listener()) Listener()(busy);
  } catch (...) {
  }
}
}  // namespace

OperationGuard::OperationGuard(OperationKind kind) {
  if (g_busy) return;
  if (g_lock) {
    const std::optional<RunningOperation> running = g_lock->Take(kind);
    if (running) {
      if (RefusalListener()) RefusalListener()(*running);
      return;
    }
    heldAcross_ = true;
  }
  held_ = true;
  g_busy = true;
  Tell(true);
}

OperationGuard::~OperationGuard() {
  if (!held_) return;
  g_busy = false;
  if (heldAcross_ && g_lock) g_lock->Release();
  Tell(false);
}

bool OperationGuard::Busy() { return g_busy; }

bool OperationGuard::BusyElsewhere() { return !g_busy && g_lock && g_lock->HeldElsewhere(); }

void OperationGuard::SetBusyListener(std::function<void(bool busy)> listener) { Listener() = std::move(listener); }

void OperationGuard::SetProcessLock(ProcessOperationLock* lock) { g_lock = lock; }

void OperationGuard::SetRefusalListener(std::function<void(const RunningOperation& running)> listener) {
  RefusalListener() = std::move(listener);
}

}  // namespace brv::backup
