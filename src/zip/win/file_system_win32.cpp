// The engine's file system on Windows: W functions throughout, share modes as asked.
#include <windows.h>

#include <atomic>

#include "win/unique_handle.hpp"
#include "win/win_error.hpp"
#include "zip/file_system.hpp"

namespace brv::zip {
namespace {

using FileHandle = win::UniqueHandle<win::FileHandleTraits>;
using FindHandle = win::UniqueHandle<win::FindHandleTraits>;

// Joins the two 32-bit halves into one count of 100 ns units: high 1 and low 0 give 4294967296.
// FromTicks is the exact reverse.
int64_t ToTicks(const FILETIME& ft) { return int64_t(uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime); }
FILETIME FromTicks(int64_t t) {
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(uint64_t(t) & 0xFFFFFFFF);
  ft.dwHighDateTime = static_cast<DWORD>(uint64_t(t) >> 32);
  return ft;
}

void SetError(FsError* error) {
  if (!error) return;
  const DWORD code = ::GetLastError();
  error->code = static_cast<int>(code);
  error->text = win::SystemText(code);
}

// FILE_SHARE_DELETE is not given in any mode, so others cannot delete or rename a file while it is
// open here.
DWORD ShareBits(FileShare share) {
  switch (share) {
    case FileShare::None: return 0;
    case FileShare::Read: return FILE_SHARE_READ;
    case FileShare::Write: return FILE_SHARE_WRITE;
    case FileShare::ReadWrite: return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
  return 0;
}

class Win32File : public IFile {
 public:
  explicit Win32File(HANDLE h) : h_(h) {}
  // Reads name their offset: the workers' ReadAt moves the handle's shared file pointer.
  size_t Read(void* buffer, size_t size) override {
    size_t done = ReadFrom(pos_, buffer, size);
    pos_ += done;
    return done;
  }
  size_t ReadAt(uint64_t offset, void* buffer, size_t size) override {
    moved_ = true;
    return ReadFrom(offset, buffer, size);
  }
  size_t Write(const void* data, size_t size) override {
    if (!Settle()) return 0;
    size_t done = 0;
    while (done < size) {
      DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 30)), put = 0;
      if (!::WriteFile(h_.get(), static_cast<const char*>(data) + done, chunk, &put, nullptr) || put == 0) break;
      done += put;
    }
    pos_ += done;
    return done;
  }
  bool Seek(uint64_t position) override {
    LARGE_INTEGER li;
    li.QuadPart = static_cast<LONGLONG>(position);
    if (!::SetFilePointerEx(h_.get(), li, nullptr, FILE_BEGIN)) return false;
    pos_ = position;
    return true;
  }
  uint64_t Position() const override { return pos_; }
  uint64_t Size() override {
    LARGE_INTEGER li;
    return ::GetFileSizeEx(h_.get(), &li) ? static_cast<uint64_t>(li.QuadPart) : 0;
  }
  bool Truncate() override { return Settle() && ::SetEndOfFile(h_.get()) != 0; }
  bool Flush() override { return ::FlushFileBuffers(h_.get()) != 0; }
  bool SetLastWriteTime(int64_t ticks) override {
    FILETIME ft = FromTicks(ticks);
    return ::SetFileTime(h_.get(), nullptr, nullptr, &ft) != 0;
  }

 private:
  size_t ReadFrom(uint64_t offset, void* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
      DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 30)), got = 0;
      OVERLAPPED at{};
      const uint64_t from = offset + done;
      at.Offset = static_cast<DWORD>(from);
      at.OffsetHigh = static_cast<DWORD>(from >> 32);
      if (!::ReadFile(h_.get(), static_cast<char*>(buffer) + done, chunk, &got, &at) || got == 0) break;
      done += got;
    }
    return done;
  }
  // Writes and cuts go where the handle's pointer is: put it back after another thread's read.
  bool Settle() { return !moved_.exchange(false) || Seek(pos_); }

  FileHandle h_;
  uint64_t pos_ = 0;
  std::atomic<bool> moved_{false};
};

bool StartsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

// "\\?\C:\x" as "C:\x" and "\\?\UNC\server\share" as "\\server\share".
std::wstring PlainPath(const std::wstring& path) {
  // The UNC form must be tested first, because it also starts with the shorter prefix below.
  if (StartsWith(path, L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
  if (StartsWith(path, L"\\\\?\\")) return path.substr(4);
  return path;
}

// Length of the part of an extended path that names the volume: "\\?\C:\" or
// "\\?\UNC\server\share\"; no folder can be created there.
size_t RootLength(const std::wstring& path) {
  // `skip` is how many components belong to the root: server and share for UNC, otherwise one.
  // "\\?\C:\x" starts at 4, finds the separator at 6 and gives 7.
  size_t skip = StartsWith(path, L"\\\\?\\UNC\\") ? 2 : 1;
  size_t at = StartsWith(path, L"\\\\?\\UNC\\") ? 8 : StartsWith(path, L"\\\\") ? 4 : 0;
  for (; skip > 0 && at < path.size(); --skip) {
    size_t sep = path.find_first_of(L"\\/", at);
    // The path ends inside its root, so all of it is root.
    if (sep == std::wstring::npos) return path.size();
    at = sep + 1;
  }
  return at;
}

FileInfo InfoOf(const WIN32_FIND_DATAW& fd) {
  FileInfo info;
  info.name = fd.cFileName;
  info.attributes = fd.dwFileAttributes;
  info.size = uint64_t(fd.nFileSizeHigh) << 32 | fd.nFileSizeLow;
  info.lastWrite = ToTicks(fd.ftLastWriteTime);
  return info;
}

class Win32FileSystem : public IFileSystem {
 public:
  std::optional<std::vector<FileInfo>> List(const std::wstring& folder, FsError* error) override {
    std::vector<FileInfo> out;
    WIN32_FIND_DATAW fd;
    FindHandle find(::FindFirstFileW(JoinPath(ExtendedLengthPath(folder), L"*").c_str(), &fd));
    if (!find) {
      // A drive's root has no "." entry, so an empty root finds nothing at all.
      if (::GetLastError() == ERROR_FILE_NOT_FOUND) return out;
      SetError(error);
      return std::nullopt;
    }
    do {
      std::wstring name = fd.cFileName;
      if (name == L"." || name == L"..") continue;
      out.push_back(InfoOf(fd));
    } while (::FindNextFileW(find.get(), &fd));
    // A listing that breaks off (a share or a stick that goes away) is not a complete one.
    if (::GetLastError() != ERROR_NO_MORE_FILES) {
      SetError(error);
      return std::nullopt;
    }
    return out;
  }
  std::optional<FileInfo> Stat(const std::wstring& path) override {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(ExtendedLengthPath(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    FileInfo info;
    size_t slash = path.find_last_of(L"\\/");
    info.name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    info.attributes = data.dwFileAttributes;
    info.size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    info.lastWrite = ToTicks(data.ftLastWriteTime);
    return info;
  }
  std::unique_ptr<IFile> Open(const std::wstring& path, FileAccess access, FileShare share,
                              FsError* error) override {
    DWORD rights = access == FileAccess::Read    ? GENERIC_READ
                   : access == FileAccess::Write ? GENERIC_WRITE
                                                 : GENERIC_READ | GENERIC_WRITE;
    HANDLE h = ::CreateFileW(ExtendedLengthPath(path).c_str(), rights, ShareBits(share), nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) { SetError(error); return nullptr; }
    return std::make_unique<Win32File>(h);
  }
  std::unique_ptr<IFile> Create(const std::wstring& path, FileShare share, FsError* error) override {
    HANDLE h = ::CreateFileW(ExtendedLengthPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, ShareBits(share), nullptr,
                             CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) { SetError(error); return nullptr; }
    return std::make_unique<Win32File>(h);
  }
  std::unique_ptr<IFile> CreateNew(const std::wstring& path, FsError* error) override {
    HANDLE h = ::CreateFileW(ExtendedLengthPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) { SetError(error); return nullptr; }
    return std::make_unique<Win32File>(h);
  }
  bool Replace(const std::wstring& from, const std::wstring& to, FsError* error) override {
    if (::MoveFileExW(ExtendedLengthPath(from).c_str(), ExtendedLengthPath(to).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    SetError(error);
    return false;
  }
  bool CreateFolders(const std::wstring& path, FsError* error) override {
    const std::wstring full = ExtendedLengthPath(path);
    for (size_t i = RootLength(full); i <= full.size(); ++i) {
      if (i != full.size() && !IsPathSep(full[i])) continue;
      std::wstring part = full.substr(0, i);
      if (part.empty() || IsPathSep(part.back())) continue;
      DWORD a = ::GetFileAttributesW(part.c_str());
      if (a != INVALID_FILE_ATTRIBUTES) {
        if (!(a & FILE_ATTRIBUTE_DIRECTORY)) {
          ::SetLastError(ERROR_FILE_EXISTS);
          SetError(error);
          return false;
        }
        continue;
      }
      if (!::CreateDirectoryW(part.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        SetError(error);
        return false;
      }
    }
    return true;
  }
  bool Delete(const std::wstring& path) override { return ::DeleteFileW(ExtendedLengthPath(path).c_str()) != 0; }
  bool SetAttributes(const std::wstring& path, uint32_t attributes) override {
    return ::SetFileAttributesW(ExtendedLengthPath(path).c_str(), attributes) != 0;
  }
  bool IsRemovable(const std::wstring& extendedOrPlain) override {
    const std::wstring path = PlainPath(extendedOrPlain);
    if (path.size() < 2 || path[1] != L':') return false;
    wchar_t drive = static_cast<wchar_t>(towupper(path[0]));
    if (drive == L'A' || drive == L'B') return true;
    std::wstring root = path.substr(0, 2) + L"\\";
    return ::GetDriveTypeW(root.c_str()) == DRIVE_REMOVABLE;
  }
  std::wstring CurrentFolder() override {
    DWORD n = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring buf(n, L'\0');
    n = ::GetCurrentDirectoryW(n, buf.data());
    buf.resize(n);
    return buf;
  }
  std::optional<LocalDateTime> ToLocal(int64_t ticks) override {
    FILETIME utc = FromTicks(ticks), local;
    SYSTEMTIME st;
    if (!::FileTimeToLocalFileTime(&utc, &local) || !::FileTimeToSystemTime(&local, &st)) return std::nullopt;
    return LocalDateTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
  }
  std::optional<int64_t> FromLocal(const LocalDateTime& l) override {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(l.year);
    st.wMonth = static_cast<WORD>(l.month);
    st.wDay = static_cast<WORD>(l.day);
    st.wHour = static_cast<WORD>(l.hour);
    st.wMinute = static_cast<WORD>(l.minute);
    st.wSecond = static_cast<WORD>(l.second);
    FILETIME local, utc;
    if (!::SystemTimeToFileTime(&st, &local) || !::LocalFileTimeToFileTime(&local, &utc)) return std::nullopt;
    return ToTicks(utc);
  }
  LocalDateTime NowLocal() override {
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    return LocalDateTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
  }
};

}  // namespace

// Makes a path absolute and adds the prefix that lifts the MAX_PATH limit. The prefix also turns
// off the system's own clean-up, so GetFullPathNameW must resolve slashes, "." and ".." first:
// "C:/a/../b" becomes "\\?\C:\b". Relative paths are taken from the current folder.
std::wstring ExtendedLengthPath(const std::wstring& path) {
  if (path.empty() || StartsWith(path, L"\\\\?\\") || StartsWith(path, L"\\\\.\\")) return path;
  DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  // When the system cannot resolve the path it goes back unchanged, and the call that uses it
  // reports the failure.
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  size = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  full.resize(size);
  // A device name stays in the form the system gave it.
  if (StartsWith(full, L"\\\\.\\") || StartsWith(full, L"\\\\?\\")) return full;
  // The two leading backslashes give way to the UNC prefix: "\\server\share\x" becomes
  // "\\?\UNC\server\share\x".
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

IFileSystem& PlatformFileSystem() {
  // Built once, on the first call, and shared by all callers; the class has no data members, so
  // they share no state through it.
  static Win32FileSystem fs;
  return fs;
}

}  // namespace brv::zip
