#pragma once
// What the engine needs from the file system, as a small interface: a Win32 implementation on
// Windows and a POSIX one elsewhere. Paths are wide strings in the platform's own form.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zip/dos_time.hpp"
#include "zip/fs_error.hpp"

namespace brv::zip {

// Windows file attribute bits, also used for the attribute word stored in entries.
namespace attr {
inline constexpr uint32_t kReadOnly = 0x01;
inline constexpr uint32_t kHidden = 0x02;
inline constexpr uint32_t kSystem = 0x04;
inline constexpr uint32_t kVolumeLabel = 0x08;
inline constexpr uint32_t kFolder = 0x10;
inline constexpr uint32_t kArchive = 0x20;
inline constexpr uint32_t kNormal = 0x80;
// A junction or symbolic link; with kFolder it stands for a folder elsewhere.
inline constexpr uint32_t kReparsePoint = 0x400;
inline constexpr uint32_t kCompressed = 0x800;
inline constexpr uint32_t kNotContentIndexed = 0x2000;
}  // namespace attr

struct FileInfo {
  std::wstring name;  // the name within its folder
  uint32_t attributes = 0;
  uint64_t size = 0;
  int64_t lastWrite = 0;  // 100 ns ticks since 1601-01-01 UTC
};

enum class FileAccess { Read, Write, ReadWrite };
// What other openers may do while the file is held.
enum class FileShare { None, Read, Write, ReadWrite };

// An open file with its own position. Read and Write return the bytes actually moved.
class IFile {
 public:
  virtual ~IFile() = default;
  virtual size_t Read(void* buffer, size_t size) = 0;
  // Reads at `offset` without moving the position. Other threads may read so at the same time
  // as each other and as the owner's Read, never beside its Write, Seek or Truncate: the
  // workers read a large file's blocks while the owner writes the archive.
  virtual size_t ReadAt(uint64_t offset, void* buffer, size_t size) = 0;
  virtual size_t Write(const void* data, size_t size) = 0;
  virtual bool Seek(uint64_t position) = 0;
  virtual uint64_t Position() const = 0;
  virtual uint64_t Size() = 0;
  // Cuts the file at the current position.
  virtual bool Truncate() = 0;
  virtual bool Flush() = 0;
  // Starts writing `length` bytes from `offset` to the disk without waiting for them, so that
  // the Flush at the end finds little left to do. Only a hint: it may do nothing.
  virtual void StartFlush(uint64_t /*offset*/, uint64_t /*length*/) {}
  virtual bool SetLastWriteTime(int64_t ticks) = 0;
};

// Open, and the files it returns, serve several threads at once (each file one thread at a
// time): the workers read small files ahead while the caller writes the archive.
class IFileSystem {
 public:
  virtual ~IFileSystem() = default;

  // Entries of a folder, without "." and "..", hidden and system ones included; nothing when
  // the folder cannot be listed, which is not the same as an empty folder.
  virtual std::optional<std::vector<FileInfo>> List(const std::wstring& folder, FsError* error = nullptr) = 0;
  virtual std::optional<FileInfo> Stat(const std::wstring& path) = 0;
  virtual std::unique_ptr<IFile> Open(const std::wstring& path, FileAccess access, FileShare share,
                                      FsError* error = nullptr) = 0;
  // Open and the creating functions fill `error` with the system's reason when they fail.
  // Creates the file, or empties an existing one, for reading and writing.
  virtual std::unique_ptr<IFile> Create(const std::wstring& path, FileShare share, FsError* error = nullptr) = 0;
  // Creates a file that did not exist in any form (a link of that name counts), for reading
  // and writing without sharing.
  virtual std::unique_ptr<IFile> CreateNew(const std::wstring& path, FsError* error = nullptr) = 0;
  // Moves `from` over `to` in one step, replacing `to`; both lie in the same folder.
  virtual bool Replace(const std::wstring& from, const std::wstring& to, FsError* error = nullptr) = 0;
  // Creates the folder and those above it that are missing; a file in the way is a failure.
  virtual bool CreateFolders(const std::wstring& path, FsError* error = nullptr) = 0;
  virtual bool Delete(const std::wstring& path) = 0;
  virtual bool SetAttributes(const std::wstring& path, uint32_t attributes) = 0;
  virtual bool IsRemovable(const std::wstring& path) = 0;
  // The name itself is a junction or symbolic link (not followed); false when nothing has it.
  virtual bool IsLink(const std::wstring& path) {
    const std::optional<FileInfo> info = Stat(path);
    return info && (info->attributes & attr::kReparsePoint);
  }
  virtual std::wstring CurrentFolder() = 0;

  // Local-time conversions of file times (the DOS format holds local time).
  virtual std::optional<LocalDateTime> ToLocal(int64_t ticks) = 0;
  virtual std::optional<int64_t> FromLocal(const LocalDateTime& local) = 0;
  virtual LocalDateTime NowLocal() = 0;
};

// The platform's file system, shared by all components.
IFileSystem& PlatformFileSystem();

// The platform's path separator and path helpers that know it.
#ifdef _WIN32
inline constexpr wchar_t kPathSep = L'\\';
#else
inline constexpr wchar_t kPathSep = L'/';
#endif
inline bool IsPathSep(wchar_t c) { return c == kPathSep || c == L'/'; }
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);
bool IsAbsolutePath(const std::wstring& path);
// Absolute form of `path` against `base`, with "." and ".." components resolved.
std::wstring MakeAbsolutePath(const std::wstring& path, const std::wstring& base);
// The form of `path` that the platform opens whatever its length: on Windows the full path
// with "\\?\" ("\\?\UNC\" for a network share) in front; elsewhere the path itself.
std::wstring ExtendedLengthPath(const std::wstring& path);

}  // namespace brv::zip
