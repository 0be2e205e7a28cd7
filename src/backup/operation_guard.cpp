#include "backup/operation_guard.hpp"

namespace brv::backup {

namespace {
// Everything runs on the user-interface thread, so a plain flag suffices.
bool g_busy = false;
}  // namespace

OperationGuard::OperationGuard() : held_(!g_busy) {
  if (held_) g_busy = true;
}

OperationGuard::~OperationGuard() {
  if (held_) g_busy = false;
}

bool OperationGuard::Busy() { return g_busy; }

}  // namespace brv::backup
