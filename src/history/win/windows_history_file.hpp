#pragma once
// The history file over the Win32 file calls.
#include "history/history_files.hpp"

namespace brv::history {

class WindowsHistoryFiles final : public HistoryFiles {
 public:
  bool Append(const std::wstring& path, std::string_view bytes) override;
  std::optional<uint64_t> Size(const std::wstring& path) override;
  FileReadResult Read(const std::wstring& path) override;
  std::optional<std::wstring> Replace(const std::wstring& path, std::string_view bytes) override;
};

}  // namespace brv::history
