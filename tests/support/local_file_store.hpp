#pragma once
// The platform's real file store, for tests that read and write files on disk.
#ifdef _WIN32
#include "win/file_io.hpp"
#else
#include "ini/posix_file_store.hpp"
#endif

namespace brv::test {

inline FileStore& LocalFiles() {
#ifdef _WIN32
  static win::WindowsFileStore store;
#else
  static PosixFileStore store;
#endif
  return store;
}

}  // namespace brv::test
