#pragma once
// Whole-file reads and replacing writes for small text files that must never be left half
// written (the settings file holds the catalogue of every backup ever made).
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

FileReadResult ReadWholeFile(const std::wstring& path);

// Writes `bytes` into a temporary file beside `path`, forces it to disk and moves it over
// `path`, so a crash or a full disk leaves either the old or the new content, never a mix.
// A read-only target is refused as the system refuses to write into it.
// Returns the system's reason when the file could not be replaced.
std::optional<std::wstring> ReplaceFileContents(const std::wstring& path, std::string_view bytes);

}  // namespace brv
