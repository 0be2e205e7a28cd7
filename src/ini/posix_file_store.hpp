#pragma once
// The file store over POSIX calls, for the portable build.
#include "ini/file_store.hpp"

namespace brv {

class PosixFileStore final : public FileStore {
 public:
  FileReadResult Read(const std::wstring& path) const override;
  std::optional<std::wstring> Replace(const std::wstring& path, std::string_view bytes) override;
  bool MoveWithoutReplacing(const std::wstring& from, const std::wstring& to) override;
};

}  // namespace brv
