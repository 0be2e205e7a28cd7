/*
 * Reads a whole file into memory and replaces a file's content through a temporary neighbour,
 * written once with Win32 and once with POSIX calls behind the same two functions. A replacement
 * keeps a fixed order: refuse a read-only target, write the temporary file, flush it, close it,
 * then move it over the target. Until the move the target is untouched, and a failure after the
 * temporary file was opened deletes that file and returns the system's text. The small handle
 * classes close whatever an early return leaves open.
 */
#include "app/file_io.hpp"

#include <algorithm>

#include "common/codepage.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brv {

// Staying in the target's own folder makes the final move a rename within one file system. The
// name is the same for every write, so a file left behind by a crash is overwritten by the next
// one.
static std::wstring TempPathFor(const std::wstring& path) { return path + L".brv-new"; }

#ifdef _WIN32

namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE h) : h_(h) {}
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  // May be called again: the first call marks the handle invalid, so a later call or the
  // destructor does nothing and reports success.
  bool Close() {
    bool ok = true;
    if (valid()) ok = CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE h_;
};

// The system allocates the text, hence LocalFree. A code without a text becomes, for example,
// "system error 1234", and the line break that system texts end with is cut off.
std::wstring SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring out = n && text ? std::wstring(text, n) : L"system error " + std::to_wstring(code);
  if (text) LocalFree(text);
  while (!out.empty() && (out.back() == L'\r' || out.back() == L'\n' || out.back() == L' ')) out.pop_back();
  return out;
}

}  // namespace

FileReadResult ReadWholeFile(const std::wstring& path) {
  FileReadResult result;
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    DWORD err = GetLastError();
    // An absent file or folder is no failure: the result still has its initial status, missing.
    if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) return result;
    result.status = FileReadResult::Status::failed;
    result.reason = SystemMessage(err);
    return result;
  }
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
      result.status = FileReadResult::Status::failed;
      result.reason = SystemMessage(GetLastError());
      // A failed read must not hand out the part read so far.
      result.bytes.clear();
      return result;
    }
    if (got == 0) break;
    result.bytes.append(buffer, got);
  }
  result.status = FileReadResult::Status::ok;
  return result;
}

std::optional<std::wstring> ReplaceFileContents(const std::wstring& path, std::string_view bytes) {
  DWORD oldAttributes = GetFileAttributesW(path.c_str());
  if (oldAttributes != INVALID_FILE_ATTRIBUTES && (oldAttributes & FILE_ATTRIBUTE_READONLY))
    return SystemMessage(ERROR_ACCESS_DENIED);

  const std::wstring temp = TempPathFor(path);
  FileHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return SystemMessage(GetLastError());

  // The caller fetches the error code before the body runs, so closing and deleting cannot
  // overwrite it. The file is closed first because it was opened without sharing and could not be
  // deleted while open.
  auto fail = [&](DWORD code) -> std::optional<std::wstring> {
    file.Close();
    DeleteFileW(temp.c_str());
    return SystemMessage(code);
  };
  size_t done = 0;
  while (done < bytes.size()) {
    // WriteFile takes a 32-bit length, so the data goes in pieces of at most 1 MiB: 2.5 MiB takes
    // writes of 1, 1 and 0.5 MiB if each is written in full.
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr)) return fail(GetLastError());
    // A success that wrote nothing would repeat for ever, so it is reported as a full disk.
    if (written == 0) return fail(ERROR_DISK_FULL);
    done += written;
  }
  if (!FlushFileBuffers(file.get())) return fail(GetLastError());
  // The handle shares nothing and would block the move, so it has to be closed by now; a failed
  // close counts as a failed write.
  if (!file.Close()) return fail(GetLastError());
  if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DWORD err = GetLastError();
    DeleteFileW(temp.c_str());
    return SystemMessage(err);
  }
  // The replacement is a new file: carry over the marks a user may have set on the old one.
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  // SetFileAttributesW replaces the whole set of attributes, so the old archive mark is passed
  // along with the hidden and system marks; otherwise the call would clear it.
  if (oldAttributes != INVALID_FILE_ATTRIBUTES && (oldAttributes & kept))
    SetFileAttributesW(path.c_str(), oldAttributes & (kept | FILE_ATTRIBUTE_ARCHIVE));
  return std::nullopt;
}

#else

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  bool valid() const { return fd_ >= 0; }
  int get() const { return fd_; }
  // The descriptor counts as closed even when close fails: closing the same number again could hit
  // a file opened since.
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

// The folder part without its slash: "/a/b.dat" gives "/a", "/b.dat" gives "/", and a bare "b.dat"
// gives ".".
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FileReadResult ReadWholeFile(const std::wstring& path) {
  FileReadResult result;
  FileDescriptor file(::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) {
    if (errno == ENOENT || errno == ENOTDIR) return result;
    result.status = FileReadResult::Status::failed;
    result.reason = SystemMessage(errno);
    return result;
  }
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      // A signal interrupted the call before it read anything, so the same read is tried again.
      if (errno == EINTR) continue;
      result.status = FileReadResult::Status::failed;
      result.reason = SystemMessage(errno);
      result.bytes.clear();
      return result;
    }
    if (got == 0) break;
    result.bytes.append(buffer, static_cast<size_t>(got));
  }
  result.status = FileReadResult::Status::ok;
  return result;
}

std::optional<std::wstring> ReplaceFileContents(const std::wstring& path, std::string_view bytes) {
  const std::string target = NativePath(path);
  // Permissions for a target that does not exist yet. An existing target passes on its own bits,
  // since the rename puts a new file in its place.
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
    if (written == 0) return fail(ENOSPC);
    done += static_cast<size_t>(written);
  }
  // Flushed before the rename; otherwise a crash could leave the target's name on content that
  // never reached the disk.
  if (::fsync(file.get()) != 0) return fail(errno);
  if (!file.Close()) return fail(errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    // unlink may change errno, so the reason for the failed rename is saved first.
    int err = errno;
    ::unlink(temp.c_str());
    return SystemMessage(err);
  }
  // The rename changes the folder, which fsync on the file does not cover, so the folder is
  // flushed as well.
  FileDescriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) ::fsync(folder.get());  // best effort: the data itself is already on disk
  return std::nullopt;
}

#endif

}  // namespace brv
