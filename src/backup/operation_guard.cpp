#include "backup/operation_guard.hpp"

#include <utility>

namespace brv::backup {

namespace {
// Everything runs on the user-interface thread, so a plain flag suffices.
bool g_busy = false;

std::function<void(bool)>& Listener() {
  static std::function<void(bool)> listener;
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

OperationGuard::OperationGuard() : held_(!g_busy) {
  if (!held_) return;
  g_busy = true;
  Tell(true);
}

OperationGuard::~OperationGuard() {
  if (!held_) return;
  g_busy = false;
  Tell(false);
}

bool OperationGuard::Busy() { return g_busy; }

void OperationGuard::SetBusyListener(std::function<void(bool busy)> listener) { Listener() = std::move(listener); }

}  // namespace brv::backup
