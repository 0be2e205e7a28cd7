/*
 * Reads, replaces and moves whole files through POSIX calls. Replace writes a temporary file in
 * full, forces it to disk and only then renames it over the target, so the target's name leads to
 * either the old or the new content. MoveWithoutReplacing links the new name before it drops the
 * old one, and turns to CopyExclusive when the two lie on different file systems.
 */
#include "ini/posix_file_store.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/codepage.hpp"

namespace brv {

// The temporary file lies in the target's own folder because rename cannot cross file systems.
static std::wstring TempPathFor(const std::wstring& path) { return path + L".brv-new"; }

namespace {

// Owns one descriptor and closes it once: Close sets fd_ to -1, so a later call or the destructor
// does nothing. Calling Close directly is the way to learn whether closing failed.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  bool valid() const { return fd_ >= 0; }
  int get() const { return fd_; }
  bool Close() {
    bool ok = true;
    if (fd_ >= 0) ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

std::wstring SystemMessage(int code) { return Utf8ToWide(std::strerror(code)); }

// A bare name gives ".", "/a" gives "/" and "/d/a" gives "/d".
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FileReadResult PosixFileStore::Read(const std::wstring& path) const {
  FileReadResult result;
  FileDescriptor file(::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) {
    // Status is missing by default, so an absent file, or a path that runs through something that
    // is no folder, is told apart from a failed read.
    if (errno == ENOENT || errno == ENOTDIR) return result;
    result.status = FileReadResult::Status::failed;
    result.reason = SystemMessage(errno);
    return result;
  }
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      result.status = FileReadResult::Status::failed;
      result.reason = SystemMessage(errno);
      // A caller must not take the part read before the error for the file's content.
      result.bytes.clear();
      return result;
    }
    if (got == 0) break;
    result.bytes.append(buffer, static_cast<size_t>(got));
  }
  result.status = FileReadResult::Status::ok;
  return result;
}

std::optional<std::wstring> PosixFileStore::Replace(const std::wstring& path, std::string_view bytes) {
  const std::string target = NativePath(path);
  mode_t mode = 0644;
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    // A file without write permission stands for the read-only attribute: refuse as Windows does,
    // even for a user whom the file system would let replace it.
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return SystemMessage(EACCES);
    mode = old.st_mode & 07777;
  }
  const std::string temp = NativePath(TempPathFor(path));
  FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
  if (!file.valid()) return SystemMessage(errno);

  // The error code comes in by value, before close and unlink can overwrite errno.
  auto fail = [&](int code) -> std::optional<std::wstring> {
    file.Close();
    ::unlink(temp.c_str());
    return SystemMessage(code);
  };
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = ::write(file.get(), bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    // Without this a write that makes no progress would repeat forever.
    if (written == 0) return fail(ENOSPC);
    done += static_cast<size_t>(written);
  }
  // The data must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (::fsync(file.get()) != 0) return fail(errno);
  if (!file.Close()) return fail(errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return SystemMessage(err);
  }
  FileDescriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) ::fsync(folder.get());  // best effort: the data itself is already on disk
  return std::nullopt;
}

namespace {

// Copies across file systems without ever replacing the target (O_EXCL).
bool CopyExclusive(const std::string& from, const std::string& to) {
  int in = open(from.c_str(), O_RDONLY);
  if (in < 0) return false;
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (out < 0) {
    close(in);
    return false;
  }
  char buffer[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 || write(out, buffer, static_cast<size_t>(n)) != n) {
      ok = false;
      break;
    }
  }
  // The call stands before "&& ok" so that it runs even after a failed copy; close below follows
  // the same pattern, so the descriptor is released either way.
  ok = fsync(out) == 0 && ok;
  close(in);
  ok = close(out) == 0 && ok;
  // This point is reached only when O_EXCL has created the target here, so the file removed is
  // this call's own partial copy.
  if (!ok) unlink(to.c_str());
  return ok;
}

}  // namespace

bool PosixFileStore::MoveWithoutReplacing(const std::wstring& fromPath, const std::wstring& toPath) {
  const std::string from = NativePath(fromPath);
  const std::string to = NativePath(toPath);
  struct stat st;
  if (stat(from.c_str(), &st) != 0) return false;
  // link() fails when the target exists, so an existing file is never replaced.
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());  // should this fail, both names hold the same file: nothing is lost
    return true;
  }
  // A hard link cannot span file systems, which EXDEV reports; other errors, an existing target
  // among them, end the move.
  if (errno != EXDEV) return false;
  return CopyExclusive(from, to) && unlink(from.c_str()) == 0;
}

}  // namespace brv
