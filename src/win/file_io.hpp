#pragma once
// Whole-file reads and replacing writes for small files that must never be left half written
// (the settings file holds the catalogue of every backup ever made), and the file store over them.
#include <optional>
#include <string>
#include <string_view>

#include "ini/file_store.hpp"
#include "win/win_error.hpp"

namespace brv::win {

// The file's bytes; no bytes (std::nullopt) when nothing has the name, nor its folder.
WinResult<std::optional<std::string>> ReadWholeFile(const std::wstring& path);

// Replaces the file's content through a temporary neighbour; see FileStore::Replace.
WinResult<> ReplaceFileContents(const std::wstring& path, std::string_view bytes);

// Moves a file, also to another volume, unless the target exists.
WinResult<> MoveFileWithoutReplacing(const std::wstring& from, const std::wstring& to);

// The same answers in the file store's terms, with the system's text as the reason.
FileReadResult ForFileStore(WinResult<std::optional<std::string>> read);
std::optional<std::wstring> ForFileStore(const WinResult<>& replaced);

class WindowsFileStore final : public FileStore {
 public:
  FileReadResult Read(const std::wstring& path) const override { return ForFileStore(ReadWholeFile(path)); }
  std::optional<std::wstring> Replace(const std::wstring& path, std::string_view bytes) override {
    return ForFileStore(ReplaceFileContents(path, bytes));
  }
  bool MoveWithoutReplacing(const std::wstring& from, const std::wstring& to) override {
    return static_cast<bool>(MoveFileWithoutReplacing(from, to));
  }
};

}  // namespace brv::win
