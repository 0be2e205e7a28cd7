#include "app/win/single_instance.hpp"

namespace brv {

SingleInstanceGuard::SingleInstanceGuard(const std::wstring& name) {
  mutex_ = CreateMutexW(nullptr, TRUE, name.c_str());
  first_ = mutex_ != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
}

SingleInstanceGuard::~SingleInstanceGuard() {
  if (mutex_) CloseHandle(mutex_);
}

}  // namespace brv
