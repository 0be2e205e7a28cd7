#pragma once
// The history file behind a small interface: appends that never touch what is already there,
// and the whole-file read and replacing write of the file store for the rare trimming.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ini/file_store.hpp"

namespace brv::history {

class HistoryFiles {
 public:
  virtual ~HistoryFiles() = default;
  // Adds `bytes` at the end of the file, creating it when it is missing. False when they
  // could not all be written.
  virtual bool Append(const std::wstring& path, std::string_view bytes) = 0;
  // The file's size; empty when it cannot be asked (also when it is missing).
  virtual std::optional<uint64_t> Size(const std::wstring& path) = 0;
  virtual FileReadResult Read(const std::wstring& path) = 0;
  // Replaces the content through a temporary neighbour (FileStore::Replace); the reason when
  // that failed.
  virtual std::optional<std::wstring> Replace(const std::wstring& path, std::string_view bytes) = 0;
};

}  // namespace brv::history
