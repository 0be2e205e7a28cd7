#pragma once
// The history file over POSIX calls, for the portable build and its tests.
#include "history/history_files.hpp"

namespace brv::history {

class PosixHistoryFiles final : public HistoryFiles {
 public:
  bool Append(const std::wstring& path, std::string_view bytes) override;
  std::optional<uint64_t> Size(const std::wstring& path) override;
  FileReadResult Read(const std::wstring& path) override;
  std::optional<std::wstring> Replace(const std::wstring& path, std::string_view bytes) override;
};

}  // namespace brv::history
