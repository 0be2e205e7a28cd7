#pragma once
// Helpers for the archive engine's tests: scratch folders, files, hand-made archives.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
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

// Whether `a` still holds an archive open. A closed archiver refuses every member operation as
// not open; the mask matches no name, so an open one reads nothing.
inline bool HoldsArchiveOpen(TZipArchiver& a) {
  try {
    a.TestFiles(L"\x01", kDefaultSearchAttr, L"");
  } catch (const EZipException& e) {
    return e.NativeError() != err::kNotOpen;
  }
  return true;
}

// The reason the platform gives when a file, or the folder it should be in, does not exist, or
// when a file stands where a folder is to be made.
enum class Refusal { NoFile, NoFolder, FileInTheWay };
FsError PlatformReason(Refusal what);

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
// `threads` 0: the program's number of compression threads.
std::vector<Failure> AddTree(const fs::path& archive, const fs::path& base, int threads = 0);
std::vector<Failure> ExtractTree(const fs::path& archive, const fs::path& base);
std::vector<Failure> TestArchive(const fs::path& archive);
std::vector<std::wstring> ListNames(const fs::path& archive);

// An entry for hand-made archives; names go in as raw bytes. Everything past `flags` is for
// archives that lie.
struct RawEntry {
  RawEntry(std::string n, std::string d, uint16_t f = 0, uint16_t m = 0, uint16_t madeBy = 20, std::string extra = {},
           std::optional<uint32_t> comp = std::nullopt, std::optional<uint32_t> uncomp = std::nullopt)
      : name(std::move(n)), data(std::move(d)), flags(f), method(m), versionMadeBy(madeBy),
        centralExtra(std::move(extra)), compSize(comp), unCompSize(uncomp) {}
  std::string name;
  std::string data;
  uint16_t flags = 0;
  uint16_t method = 0;  // 8: deflated here; any other value: `data` stored as it is
  uint16_t versionMadeBy = 20;
  std::string centralExtra;  // whole extra fields, header and size included
  std::optional<uint32_t> compSize, unCompSize;  // declared sizes, when they differ from the truth
  std::optional<size_t> dataOf;  // the central header points at this earlier entry's local header
};
// A minimal archive written without the engine.
std::string MakeRawZip(const std::vector<RawEntry>& entries);
// An extra field: header ID, data size, data.
std::string ExtraField(uint16_t id, const std::string& data);

// Size and CRC of a file's content, short enough to compare and print.
std::string Digest(const std::string& content);
// Relative path -> content digest ("/" suffix: folder) of every file and folder below `root`.
std::vector<std::pair<std::string, std::string>> TreeOf(const fs::path& root);

// The platform's file system with faults to order: writes into created files that come back
// short, and a refused new file, replacement or flush.
class FaultFs : public IFileSystem {
 public:
  IFileSystem& real = PlatformFileSystem();
  int shortWrites = 0;  // writes of more than 100 bytes that store only half, counted down
  bool refuseCreateNew = false;
  bool refuseReplace = false;
  bool refuseFlush = false;
  int replaced = 0;
  // Reading a file of this name: it claims `sourceSize` bytes when set, and yields half of each
  // read with `shortSourceReads`.
  std::wstring faultySource;
  std::optional<uint64_t> sourceSize;
  bool shortSourceReads = false;
  // A file being rewritten while it is read: a read that starts off a 512 KiB boundary sees
  // other bytes than one that starts on it.
  bool changingSource = false;
  // Reading it throws this, as an allocation or a failing device would.
  std::string throwOnSourceRead;
  // Opening a file of this name for reading fails, as when another program holds it; empty:
  // none. May change during a run, while the workers open files too.
  void SetLockedSource(const std::wstring& name);

  std::optional<std::vector<FileInfo>> List(const std::wstring& f, FsError* e) override { return real.List(f, e); }
  std::optional<FileInfo> Stat(const std::wstring& p) override { return real.Stat(p); }
  std::unique_ptr<IFile> Open(const std::wstring& p, FileAccess a, FileShare s, FsError* e) override;
  std::unique_ptr<IFile> Create(const std::wstring& p, FileShare s, FsError* e) override;
  std::unique_ptr<IFile> CreateNew(const std::wstring& p, FsError* e) override;
  bool Replace(const std::wstring& from, const std::wstring& to, FsError* e) override;
  bool CreateFolders(const std::wstring& p, FsError* e) override { return real.CreateFolders(p, e); }
  bool Delete(const std::wstring& p) override { return real.Delete(p); }
  bool SetAttributes(const std::wstring& p, uint32_t a) override { return real.SetAttributes(p, a); }
  bool IsRemovable(const std::wstring& p) override { return real.IsRemovable(p); }
  bool IsLink(const std::wstring& p) override { return real.IsLink(p); }
  std::wstring CurrentFolder() override { return real.CurrentFolder(); }
  std::optional<LocalDateTime> ToLocal(int64_t t) override { return real.ToLocal(t); }
  std::optional<int64_t> FromLocal(const LocalDateTime& l) override { return real.FromLocal(l); }
  LocalDateTime NowLocal() override { return real.NowLocal(); }

 private:
  std::unique_ptr<IFile> Wrap(std::unique_ptr<IFile> file);

  std::mutex lockedMutex_;
  std::wstring lockedSource_;
};

// Files of a folder (not below it), by name.
std::vector<std::string> FilesIn(const fs::path& folder);

// Runs a shell command; its exit status.
int RunCommand(const std::string& command);
bool HaveTool(const std::string& name);

}  // namespace brv::zip::test
