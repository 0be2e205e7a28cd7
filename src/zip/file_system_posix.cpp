// The engine's file system on POSIX: attributes are derived (read-only from the write bits,
// folder from the type, archive for every file); share modes have no meaning here.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <ctime>

#include "common/codepage.hpp"
#include "zip/file_system.hpp"

namespace brv::zip {
namespace {

constexpr int64_t kUnixEpochTicks = 116444736000000000LL;  // 1970-01-01 in 100 ns ticks since 1601

// Parts below 100 ns are dropped: 1 s and 550 ns after 1970 become kUnixEpochTicks + 10000000 + 5.
int64_t ToTicks(const struct timespec& ts) {
  return kUnixEpochTicks + int64_t(ts.tv_sec) * 10000000 + ts.tv_nsec / 100;
}

// A folder's size stays 0, whatever the system reports for it. Read-only means that nobody has a
// write bit: a file of mode 0444 gets kArchive | kReadOnly, one of mode 0464 only kArchive.
FileInfo InfoOf(const std::wstring& name, const struct stat& st) {
  FileInfo info;
  info.name = name;
  if (S_ISDIR(st.st_mode)) {
    info.attributes = attr::kFolder;
  } else {
    info.attributes = attr::kArchive;
    info.size = static_cast<uint64_t>(st.st_size);
  }
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) info.attributes |= attr::kReadOnly;
  info.lastWrite = ToTicks(st.st_mtim);
  return info;
}

// Takes the reason from errno, so it must run before any other call that could change errno.
void SetError(FsError* error) {
  if (!error) return;
  error->code = errno;
  error->text = Utf8ToWide(std::strerror(errno));
}

// Owns the descriptor and closes it. pos_ mirrors the kernel's file offset, so each call that
// moves one must move the other by the same amount.
class PosixFile : public IFile {
 public:
  // A size passed in is what Size answers until the first read, write, seek or truncation.
  explicit PosixFile(int fd, std::optional<uint64_t> sizeAtOpen = std::nullopt)
      : fd_(fd), sizeAtOpen_(sizeAtOpen.value_or(0)), sizeFresh_(sizeAtOpen.has_value()) {}
  ~PosixFile() override { ::close(fd_); }
  // Repeats until the request is filled, the file ends or an error occurs, because one system call
  // may move fewer bytes than asked. A signal's interruption is retried. The caller sees only a
  // short count, for the end and for an error alike.
  size_t Read(void* buffer, size_t size) override {
    sizeFresh_ = false;
    size_t done = 0;
    while (done < size) {
      ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    pos_ += done;
    return done;
  }
  // pread leaves the kernel's offset alone, so pos_ stays as it is and several threads can read
  // through one descriptor. Each further turn has to add `done` to the offset itself.
  size_t ReadAt(uint64_t offset, void* buffer, size_t size) override {
    sizeFresh_ = false;
    size_t done = 0;
    while (done < size) {
      ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + done, size - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    return done;
  }
  // On a full disk the count is short, but the bytes already taken stay in the file and pos_
  // stands behind them.
  size_t Write(const void* data, size_t size) override {
    sizeFresh_ = false;
    size_t done = 0;
    while (done < size) {
      ssize_t n = ::write(fd_, static_cast<const char*>(data) + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    pos_ += done;
    return done;
  }
  bool Seek(uint64_t position) override {
    sizeFresh_ = false;
    // pos_ changes only after lseek has succeeded; otherwise it would part from the real offset.
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) return false;
    pos_ = position;
    return true;
  }
  uint64_t Position() const override { return pos_; }
  uint64_t Size() override {
    // Asked right after opening, the size just taken to check the file is still current.
    if (sizeFresh_) return sizeAtOpen_;
    struct stat st;
    // A failed query gives 0, the same answer as for an empty file.
    return ::fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  }
  // ftruncate takes the length from pos_ and does not move the offset, so the next write continues
  // at the new end.
  bool Truncate() override {
    sizeFresh_ = false;
    return ::ftruncate(fd_, static_cast<off_t>(pos_)) == 0;
  }
  bool Flush() override { return ::fsync(fd_) == 0; }
  // With this flag alone the call starts the write-out of dirty pages and neither waits for them
  // nor writes the file's metadata. Flush is still needed before the data counts as stored.
  void StartFlush(uint64_t offset, uint64_t length) override {
#ifdef __linux__
    ::sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
#else
    (void)offset;
    (void)length;
#endif
  }
  // UTIME_OMIT leaves the access time untouched. For the modification time, ticks 15000000 past
  // the Unix epoch split into 1 s and 500000000 ns.
  bool SetLastWriteTime(int64_t ticks) override {
    int64_t rel = ticks - kUnixEpochTicks;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(rel / 10000000);
    times[1].tv_nsec = static_cast<long>((rel % 10000000) * 100);
    return ::futimens(fd_, times) == 0;
  }

 private:
  int fd_;
  uint64_t pos_ = 0;
  const uint64_t sizeAtOpen_;
  std::atomic<bool> sizeFresh_;  // cleared by the workers' reads too
};

class PosixFileSystem : public IFileSystem {
 public:
  std::optional<std::vector<FileInfo>> List(const std::wstring& folder, FsError* error) override {
    std::vector<FileInfo> out;
    std::string base = NativePath(folder);
    DIR* dir = ::opendir(base.c_str());
    if (!dir) {
      SetError(error);
      return std::nullopt;
    }
    for (;;) {
      // readdir returns null both at the end and on an error; only errno, cleared beforehand,
      // tells them apart.
      errno = 0;
      struct dirent* e = ::readdir(dir);
      if (!e) break;
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      struct stat st;
      std::string full = base + "/" + e->d_name;
      // Looked up from the open folder: the path is not walked again for every entry.
      if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      FileInfo info;
      if (S_ISLNK(st.st_mode)) {
        // Reported as Windows reports a link: marked, with the kind of what it points at. A
        // link that points nowhere stays a file, which then fails to open and is reported.
        struct stat target;
        // A link to a device, pipe or socket is left out just as the device itself would be.
        if (::stat(full.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) continue;
        info = ::stat(full.c_str(), &target) == 0 ? InfoOf(Utf8ToWide(e->d_name), target)
                                                   : InfoOf(Utf8ToWide(e->d_name), st);
        info.attributes |= attr::kReparsePoint;
      } else if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
        info = InfoOf(Utf8ToWide(e->d_name), st);
      } else {
        continue;  // devices, pipes and sockets hold no data of their own
      }
      out.push_back(std::move(info));
    }
    // Saved at once, as closedir may overwrite errno.
    const int readError = errno;
    ::closedir(dir);
    // A listing that broke off is thrown away whole, so that a part of the folder is not taken for
    // all of it.
    if (readError != 0) {
      errno = readError;
      SetError(error);
      return std::nullopt;
    }
    return out;
  }
  // Follows links, so the result describes the target and never carries kReparsePoint. That is why
  // IsLink is overridden below instead of relying on Stat.
  std::optional<FileInfo> Stat(const std::wstring& path) override {
    struct stat st;
    if (::stat(NativePath(path).c_str(), &st) != 0) return std::nullopt;
    size_t slash = path.find_last_of(L'/');
    return InfoOf(slash == std::wstring::npos ? path : path.substr(slash + 1), st);
  }
  std::unique_ptr<IFile> Open(const std::wstring& path, FileAccess access, FileShare, FsError* error) override {
    int flags = access == FileAccess::Read ? O_RDONLY : access == FileAccess::Write ? O_WRONLY : O_RDWR;
    int fd = ::open(NativePath(path).c_str(), flags | O_CLOEXEC);
    if (fd < 0) { SetError(error); return nullptr; }
    struct stat st;
    // Opening a folder for reading succeeds on POSIX, so folders have to be turned away here.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      SetError(error);
      ::close(fd);
      return nullptr;
    }
    // Only a file opened for reading starts with a remembered size; the others ask the system each
    // time.
    if (access != FileAccess::Read) return std::make_unique<PosixFile>(fd);
    return std::make_unique<PosixFile>(fd, static_cast<uint64_t>(st.st_size));
  }
  std::unique_ptr<IFile> Create(const std::wstring& path, FileShare, FsError* error) override {
    int fd = ::open(NativePath(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) { SetError(error); return nullptr; }
    return std::make_unique<PosixFile>(fd);
  }
  std::unique_ptr<IFile> CreateNew(const std::wstring& path, FsError* error) override {
    // O_EXCL makes the call fail when the name exists, even as a link that points nowhere. The
    // umask reduces the 0666.
    int fd = ::open(NativePath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) { SetError(error); return nullptr; }
    return std::make_unique<PosixFile>(fd);
  }
  // rename swaps the name in one step: others see either the old file or the new one, never a gap.
  bool Replace(const std::wstring& from, const std::wstring& to, FsError* error) override {
    std::string target = NativePath(to);
    if (::rename(NativePath(from).c_str(), target.c_str()) != 0) {
      SetError(error);
      return false;
    }
    // The new name must reach the disk too before the old content counts as gone.
    size_t slash = target.find_last_of('/');
    // The folder holding the name: "a.zip" gives ".", "/a.zip" gives "/" and "/x/a.zip" gives
    // "/x".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already happened, so failing to open or sync the folder does not turn the
    // result into a failure.
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
    return true;
  }
  bool CreateFolders(const std::wstring& path, FsError* error) override {
    std::string p = NativePath(path);
    // Tries each prefix that ends before a slash, then the whole path: "/a/b" gives "/a" and
    // "/a/b". Starting at 1 keeps a leading slash from yielding an empty name.
    for (size_t i = 1; i <= p.size(); ++i) {
      if (i == p.size() || p[i] == '/') {
        std::string part = p.substr(0, i);
        struct stat st;
        if (::stat(part.c_str(), &st) == 0) {
          if (!S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            SetError(error);
            return false;
          }
          continue;
        }
        // Someone else may create the folder between the stat and the mkdir, so EEXIST is
        // accepted.
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
          SetError(error);
          return false;
        }
      }
    }
    return true;
  }
  // unlink removes files and links, a link without its target; it does not remove folders.
  bool Delete(const std::wstring& path) override { return ::unlink(NativePath(path).c_str()) == 0; }
  // Only kReadOnly has an effect. Setting it takes away every write bit, while clearing it gives
  // one back to the owner alone: 0664 becomes 0444 and then 0644. The other permission bits are
  // kept.
  bool SetAttributes(const std::wstring& path, uint32_t attributes) override {
    std::string p = NativePath(path);
    struct stat st;
    if (::stat(p.c_str(), &st) != 0) return false;
    mode_t mode = st.st_mode & 07777;
    if (attributes & attr::kReadOnly) mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
    else mode |= S_IWUSR;
    return ::chmod(p.c_str(), mode) == 0;
  }
  bool IsRemovable(const std::wstring&) override { return false; }
  // lstat looks at the name itself, so a link whose target is gone still counts.
  bool IsLink(const std::wstring& path) override {
    struct stat st;
    return ::lstat(NativePath(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }
  std::wstring CurrentFolder() override {
    std::string buf(4096, '\0');
    if (!::getcwd(buf.data(), buf.size())) return L"/";
    // c_str() ends the text at the first zero, leaving out the unused rest of the buffer.
    return Utf8ToWide(buf.c_str());
  }
  std::optional<LocalDateTime> ToLocal(int64_t ticks) override {
    // Works in whole seconds; the fraction is dropped.
    time_t t = static_cast<time_t>((ticks - kUnixEpochTicks) / 10000000);
    struct tm tm;
    if (!::localtime_r(&t, &tm)) return std::nullopt;
    return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  }
  std::optional<int64_t> FromLocal(const LocalDateTime& l) override {
    struct tm tm {};
    tm.tm_year = l.year - 1900;
    tm.tm_mon = l.month - 1;
    tm.tm_mday = l.day;
    tm.tm_hour = l.hour;
    tm.tm_min = l.minute;
    tm.tm_sec = l.second;
    // -1 lets mktime find out whether daylight saving time applied at that moment. Fields out of
    // range are carried over: 31 April becomes 1 May.
    tm.tm_isdst = -1;
    time_t t = ::mktime(&tm);
    if (t == static_cast<time_t>(-1)) return std::nullopt;
    return kUnixEpochTicks + int64_t(t) * 10000000;
  }
  LocalDateTime NowLocal() override {
    struct timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return *ToLocal(ToTicks(ts));
  }
};

}  // namespace

std::wstring ExtendedLengthPath(const std::wstring& path) { return path; }

IFileSystem& PlatformFileSystem() {
  // Built on the first call, which C++ makes safe between threads. The class has no data members,
  // so threads sharing the object share no state in it.
  static PosixFileSystem fs;
  return fs;
}

}  // namespace brv::zip
