#include "history/posix_history_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/codepage.hpp"
#include "ini/posix_file_store.hpp"

namespace brv::history {

bool PosixHistoryFiles::Append(const std::wstring& path, std::string_view bytes) {
  // A file marked read-only stays as it is, also for a program with every right.
  struct stat info {};
  if (::lstat(WideToUtf8(path).c_str(), &info) == 0 && !(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) return false;
  // O_APPEND puts every write at the end, whatever else writes the file.
  const int fd = ::open(WideToUtf8(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<size_t>(written);
  }
  return ::close(fd) == 0 && done == bytes.size();
}

std::optional<uint64_t> PosixHistoryFiles::Size(const std::wstring& path) {
  struct stat info {};
  if (::stat(WideToUtf8(path).c_str(), &info) != 0) return std::nullopt;
  return static_cast<uint64_t>(info.st_size);
}

FileReadResult PosixHistoryFiles::Read(const std::wstring& path) { return PosixFileStore().Read(path); }

std::optional<std::wstring> PosixHistoryFiles::Replace(const std::wstring& path, std::string_view bytes) {
  return PosixFileStore().Replace(path, bytes);
}

}  // namespace brv::history
