#pragma once
// Whole-file reads and replacing writes for small files that must never be left half written
// (the settings file holds the catalogue of every backup ever made), and the file store over them.
#include <optional>
#include <string>
#include <string_view>

#include "ini/file_store.hpp"

namespace brv::win {

FileReadResult ReadWholeFile(const std::wstring& path);

// Replaces the file's content through a temporary neighbour; see FileStore::Replace.
std::optional<std::wstring> ReplaceFileContents(const std::wstring& path, std::string_view bytes);

// Moves a file, also to another volume, unless the target exists.
bool MoveFileWithoutReplacing(const std::wstring& from, const std::wstring& to);

class WindowsFileStore final : public FileStore {
 public:
  FileReadResult Read(const std::wstring& path) const override { return ReadWholeFile(path); }
  std::optional<std::wstring> Replace(const std::wstring& path, std::string_view bytes) override {
    return ReplaceFileContents(path, bytes);
  }
  bool MoveWithoutReplacing(const std::wstring& from, const std::wstring& to) override {
    return MoveFileWithoutReplacing(from, to);
  }
};

}  // namespace brv::win
