#pragma once
// Helpers for the archive engine's tests: scratch folders, files, hand-made archives.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "zip/zip_archiver.hpp"

namespace brv::zip::test {

namespace fs = std::filesystem;

std::wstring W(const fs::path& p);
fs::path P(const std::wstring& w);

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / fs::u8path(name); }

 private:
  fs::path path_;
};

void WriteFile(const fs::path& path, const std::string& data);
std::string ReadFile(const fs::path& path);
std::vector<uint8_t> ReadBytes(const fs::path& path);
uint16_t U16At(const std::vector<uint8_t>& b, size_t at);
uint32_t U32At(const std::vector<uint8_t>& b, size_t at);
uint64_t U64At(const std::vector<uint8_t>& b, size_t at);
size_t FindBytes(const std::vector<uint8_t>& hay, const std::string& needle, size_t from = 0);

// An archiver with the program's settings.
struct ProgramArchiver : TZipArchiver {
  ProgramArchiver() { ApplyProgramSettings(*this); }
};

// Packs `base` into `archive` as a backup does; failures are recorded, never asked about.
struct Failure {
  std::wstring fileName;
  int nativeError;
  int errorCode;
  std::wstring message;
};
std::vector<Failure> AddTree(const fs::path& archive, const fs::path& base);
std::vector<Failure> ExtractTree(const fs::path& archive, const fs::path& base);
std::vector<Failure> TestArchive(const fs::path& archive);
std::vector<std::wstring> ListNames(const fs::path& archive);

// A stored entry for hand-made archives; names go in as raw bytes.
struct RawEntry {
  std::string name;
  std::string data;
  uint16_t flags = 0;
};
// A minimal, well-formed archive of stored entries, written without the engine.
std::string MakeRawZip(const std::vector<RawEntry>& entries);

// Size and CRC of a file's content, short enough to compare and print.
std::string Digest(const std::string& content);
// Relative path -> content digest ("/" suffix: folder) of every file and folder below `root`.
std::vector<std::pair<std::string, std::string>> TreeOf(const fs::path& root);

// Runs a shell command; its exit status.
int RunCommand(const std::string& command);
bool HaveTool(const std::string& name);

}  // namespace brv::zip::test
