/*
 * Appends entries to the history file, cuts the file down once it exceeds the limit, and searches
 * it backwards for the latest entry. Nothing is cached: each search reads the whole file again.
 */
#include "history/run_history.hpp"

namespace brv::history {

bool RunHistory::Append(const RunEntry& entry) noexcept {
  // An exception leaving a noexcept function would end the program, so it becomes false here.
  try {
    if (!files_.Append(path_, FormatRunLine(entry))) return false;
    TrimWhenLarge();
    return true;
  } catch (...) {
    return false;
  }
}

void RunHistory::TrimWhenLarge() {
  const std::optional<uint64_t> size = files_.Size(path_);
  if (!size || *size <= limit_) return;
  const FileReadResult read = files_.Read(path_);
  if (read.status != FileReadResult::Status::ok) return;
  // A failed rewrite leaves the whole file as it was; the next run tries again.
  files_.Replace(path_, NewerHalf(read.bytes));
}

std::string NewerHalf(const std::string& content) {
  // The cut falls on a line end: in "aa\nbb\ncc\n" the search starts at 4, finds the break at 5
  // and keeps "cc\n".
  const size_t lineEnd = content.find('\n', content.size() / 2);
  if (lineEnd == std::string::npos) return {};
  return content.substr(lineEnd + 1);
}

std::optional<RunEntry> RunHistory::Last() const {
  return LastMatching([](const RunEntry&) { return true; });
}

std::optional<RunEntry> RunHistory::LastMatching(const std::function<bool(const RunEntry&)>& wanted) const {
  const FileReadResult read = files_.Read(path_);
  if (read.status != FileReadResult::Status::ok) return std::nullopt;
  const std::string& text = read.bytes;
  size_t end = text.size();
  while (end > 0) {
    const size_t lineEnd = end;
    // Starting at end - 2 skips the line's own "\n", so the break found is the one before the
    // line.
    const size_t newline = end >= 2 ? text.rfind('\n', end - 2) : std::string::npos;
    const size_t begin = newline == std::string::npos ? 0 : newline + 1;
    if (auto entry = ParseRunLine(std::string_view(text).substr(begin, lineEnd - begin)); entry && wanted(*entry))
      return entry;
    end = begin;
  }
  return std::nullopt;
}

}  // namespace brv::history
