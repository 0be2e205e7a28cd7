#include "app/win/single_instance.hpp"

namespace brv {

SingleInstanceGuard::SingleInstanceGuard(const std::wstring& name) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
  // An existing mutex is opened without being owned, whatever was asked.
  first_ = mutex != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
  mutex_.reset(mutex);
  if (first_) owned_.reset(mutex);
}

void SingleInstanceGuard::Release() {
  owned_.reset();
  mutex_.reset();
}

}  // namespace brv
