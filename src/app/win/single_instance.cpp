/*
 * Claims a named mutex at construction and gives it up once, through Release or the destructor.
 */
#include "app/win/single_instance.hpp"

namespace brv {

SingleInstanceGuard::SingleInstanceGuard(const std::wstring& name) {
  mutex_ = CreateMutexW(nullptr, TRUE, name.c_str());
  first_ = mutex_ != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
}

SingleInstanceGuard::~SingleInstanceGuard() { Release(); }

void SingleInstanceGuard::Release() {
  if (!mutex_) return;
  // A later copy holds a handle but no ownership to release.
  if (first_) ReleaseMutex(mutex_);
  CloseHandle(mutex_);
  mutex_ = nullptr;
}

}  // namespace brv
