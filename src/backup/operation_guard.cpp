/*
 * Holds the operation slot for a guard's lifetime: the constructor takes it and the destructor
 * frees it.
 */
#include "backup/operation_guard.hpp"

namespace brv::backup {

void OperationSlot::Tell(bool busy) noexcept {
  try {
    if (busyListener_) busyListener_(busy);
  } catch (...) {
  }
}

bool OperationSlot::BusyElsewhere() const { return !busy_ && lock_ && lock_->HeldElsewhere(); }

OperationGuard::OperationGuard(OperationSlot& slot, OperationKind kind) : slot_(slot) {
  // Leaves held_ false, so this guard's destructor cannot free the slot of the operation already
  // running.
  if (slot_.busy_) return;
  if (slot_.lock_) {
    const std::optional<RunningOperation> running = slot_.lock_->Take(kind);
    if (running) {
      if (slot_.refusalListener_) slot_.refusalListener_(*running);
      return;
    }
    heldAcross_ = true;
  }
  held_ = true;
  slot_.busy_ = true;
  slot_.Tell(true);
}

OperationGuard::~OperationGuard() {
  if (!held_) return;
  // Flag and shared lock are released before the listener hears of it, so it already finds the
  // slot free.
  slot_.busy_ = false;
  if (heldAcross_ && slot_.lock_) slot_.lock_->Release();
  slot_.Tell(false);
}

}  // namespace brv::backup
