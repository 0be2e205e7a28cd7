#pragma once
#include <windows.h>

#include <string>

#include "win/unique_handle.hpp"

namespace brv {

// Holds the named mutex that keeps a second copy of the program from running.
// The mutex stays owned until the process ends or releases it.
class SingleInstanceGuard {
 public:
  explicit SingleInstanceGuard(const std::wstring& name);
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

  // False when the mutex could not be created or another copy already holds it.
  bool IsFirst() const { return first_; }
  // Lets a new copy start while this process finishes off unseen.
  void Release();

 private:
  // Declared in this order so that the ownership is given back before the handle closes.
  win::UniqueKernelHandle mutex_;
  win::MutexOwnership owned_;
  bool first_ = false;
};

}  // namespace brv
