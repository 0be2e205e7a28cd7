#pragma once
// One re-entrant lock shared by every archive component of the process: no two threads search
// folders or extract at the same time.
#include <mutex>

namespace brv::zip {

inline std::recursive_mutex& ArchiveLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace brv::zip
