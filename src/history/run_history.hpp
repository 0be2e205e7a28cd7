#pragma once
// The run history file: one line per backup and restore, added at the end. It is a record for
// the user, never a reason for a run to fail: writing it reports, it does not throw.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "history/history_files.hpp"
#include "history/run_entry.hpp"

namespace brv::history {

// The file's name; it lies in the program's folder beside the settings file.
inline constexpr wchar_t kHistoryFileName[] = L"brv_history.txt";
// Past this size the older half of the lines goes.
inline constexpr uint64_t kHistoryLimit = 1024 * 1024;

class RunHistory {
 public:
  RunHistory(HistoryFiles& files, std::wstring path, uint64_t limit = kHistoryLimit)
      : files_(files), path_(std::move(path)), limit_(limit) {}

  // Adds the entry's line; once the file has grown past the limit, drops its oldest half in
  // one rewrite. False when the line could not be written; never throws.
  bool Append(const RunEntry& entry) noexcept;
  // The latest well-formed entry of the file, if any.
  std::optional<RunEntry> Last() const;
  // The latest well-formed entry that `wanted` accepts, if any.
  std::optional<RunEntry> LastMatching(const std::function<bool(const RunEntry&)>& wanted) const;
  const std::wstring& Path() const { return path_; }

 private:
  void TrimWhenLarge();

  HistoryFiles& files_;
  std::wstring path_;
  uint64_t limit_;
};

// What is left of `content` once its older half is dropped: the lines from the first line
// that begins after the middle.
std::string NewerHalf(const std::string& content);

}  // namespace brv::history
