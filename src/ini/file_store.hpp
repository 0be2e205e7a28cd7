#pragma once
// The files an INI document lives in, behind a small interface: whole-file reads, replacing
// writes that never leave a file half written, and a move that never replaces. The platform
// supplies the real store (win/file_io.hpp, ini/posix_file_store.hpp); tests may supply their own.
#include <optional>
#include <string>
#include <string_view>

namespace brv {

struct FileReadResult {
  enum class Status { ok, missing, failed };
  Status status = Status::missing;
  std::string bytes;
  std::wstring reason;  // the system's text when status is failed
};

class FileStore {
 public:
  virtual ~FileStore() = default;

  virtual FileReadResult Read(const std::wstring& path) const = 0;

  // Writes `bytes` into a temporary file beside `path`, forces it to disk and moves it over
  // `path`, so a crash or a full disk leaves either the old or the new content, never a mix.
  // A read-only target is refused as the system refuses to write into it.
  // Returns the system's reason when the file could not be replaced.
  virtual std::optional<std::wstring> Replace(const std::wstring& path, std::string_view bytes) = 0;

  // Moves `from` to `to`, also across volumes, but never over an existing `to`. Returns whether
  // the file was moved; on failure `from` stays where it is.
  virtual bool MoveWithoutReplacing(const std::wstring& from, const std::wstring& to) = 0;
};

}  // namespace brv
