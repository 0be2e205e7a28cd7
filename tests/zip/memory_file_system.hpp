#pragma once
// The engine's file system held in memory, for the fuzzer: thousands of archives a second, and
// a complete record of every name the engine created. Paths use the platform's separator.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zip/file_system.hpp"

namespace brv::zip::test {

class MemoryFileSystem : public IFileSystem {
 public:
  struct Node {
    bool folder = false;
    uint32_t attributes = attr::kArchive;
    int64_t lastWrite = 0;
    std::vector<uint8_t> data;
  };

  // `limit`: the bytes all files together may hold; writes beyond come back short (disk full).
  explicit MemoryFileSystem(std::wstring current, size_t limit = 64u << 20);

  void PutFile(const std::wstring& path, const uint8_t* data, size_t size);
  const std::map<std::wstring, std::shared_ptr<Node>>& Nodes() const { return nodes_; }

  std::optional<std::vector<FileInfo>> List(const std::wstring& folder, FsError* error = nullptr) override;
  std::optional<FileInfo> Stat(const std::wstring& path) override;
  std::unique_ptr<IFile> Open(const std::wstring& path, FileAccess access, FileShare share,
                              FsError* error = nullptr) override;
  std::unique_ptr<IFile> Create(const std::wstring& path, FileShare share, FsError* error = nullptr) override;
  std::unique_ptr<IFile> CreateNew(const std::wstring& path, FsError* error = nullptr) override;
  bool Replace(const std::wstring& from, const std::wstring& to, FsError* error = nullptr) override;
  bool CreateFolders(const std::wstring& path, FsError* error = nullptr) override;
  bool Delete(const std::wstring& path) override;
  bool SetAttributes(const std::wstring& path, uint32_t attributes) override;
  bool IsRemovable(const std::wstring&) override { return false; }
  std::wstring CurrentFolder() override { return current_; }
  std::optional<LocalDateTime> ToLocal(int64_t ticks) override;
  std::optional<int64_t> FromLocal(const LocalDateTime& local) override;
  LocalDateTime NowLocal() override { return {2025, 6, 1, 12, 0, 0}; }

  size_t used = 0;  // bytes held by all files

 private:
  bool ParentIsFolder(const std::wstring& path) const;
  std::unique_ptr<IFile> OpenNode(const std::shared_ptr<Node>& node);
  std::wstring current_;
  size_t limit_;
  std::map<std::wstring, std::shared_ptr<Node>> nodes_;
};

}  // namespace brv::zip::test
