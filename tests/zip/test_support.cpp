/*
 * Builds the inputs, runs and comparisons the archive engine's tests share. Trees are packed,
 * extracted or tested through an archiver whose failure handler logs each failure and carries on,
 * so a run ends in a list that a test can compare. Raw archives are assembled byte by byte from
 * header records, which lets a test declare sizes or offsets that the engine would not write
 * itself. The fault-injecting file system forwards to the platform's and wraps the files it opens;
 * the wrappers read its public switches on each call, so it must outlive them.
 */
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "common/codepage.hpp"
#include "zip/crc32.hpp"
#include "zip/zip_records.hpp"
#ifdef _WIN32
#include "win/win_error.hpp"
#endif

namespace brv::zip::test {

// POSIX has one code, ENOENT, for a missing file and a missing folder, so those two refusals give
// equal results there, while Windows tells them apart. The text comes from the system, so it
// follows the machine's language and is not fixed here.
FsError PlatformReason(Refusal what) {
#ifdef _WIN32
  const DWORD code = what == Refusal::NoFile     ? ERROR_FILE_NOT_FOUND
                     : what == Refusal::NoFolder ? ERROR_PATH_NOT_FOUND
                                                 : ERROR_FILE_EXISTS;
  return {static_cast<int>(code), win::SystemText(code)};
#else
  const int code = what == Refusal::FileInTheWay ? ENOTDIR : ENOENT;
  return {code, Utf8ToWide(std::strerror(code))};
#endif
}

// Outside Windows a path is a string of bytes, taken here as UTF-8; P reverses the conversion.
std::wstring W(const fs::path& p) {
#ifdef _WIN32
  return p.wstring();
#else
  return Utf8ToWide(p.string());
#endif
}

fs::path P(const std::wstring& w) {
#ifdef _WIN32
  return fs::path(w);
#else
  return fs::path(WideToUtf8(w));
#endif
}

ScratchDir::ScratchDir() {
  std::random_device rd;
  std::ostringstream name;
  name << "brvzip-test-" << std::hex << rd() << rd();
  path_ = fs::temp_directory_path() / name.str();
  fs::create_directories(path_);
}

// Every filesystem call here takes an error code, so a file that cannot be changed does not throw
// out of the destructor. The first error ends the permission walk, but the removal is still
// attempted.
ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Read-only files must become writable before they can go.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
#ifdef _WIN32
  // Hidden and system attributes have no counterpart in fs::perms, so attrib clears them along
  // with read-only.
  RunCommand("attrib -r -h -s \"" + path_.string() + "\\*\" /s /d >nul 2>&1");
#endif
  fs::remove_all(path_, ec);
}

void WriteFile(const fs::path& path, const std::string& data) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// A file that cannot be opened yields an empty string, the same as an empty file.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::string s = ReadFile(path);
  return std::vector<uint8_t>(s.begin(), s.end());
}

// These three read little-endian values and build on one another: bytes 50 4B 03 04 give 0x4B50
// and 0x0403, joined as 0x04034B50. An offset too near the end throws std::out_of_range through
// at().
uint16_t U16At(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8); }
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) { return U16At(b, at) | uint32_t(U16At(b, at + 2)) << 16; }
uint64_t U64At(const std::vector<uint8_t>& b, size_t at) { return U32At(b, at) | uint64_t(U32At(b, at + 4)) << 32; }

// The result counts from the start of `hay`, not from `from`, which must not exceed its size. The
// cast matters where char is signed: byte 0xFF would otherwise be compared with -1 and never
// match.
size_t FindBytes(const std::vector<uint8_t>& hay, const std::string& needle, size_t from) {
  auto it = std::search(hay.begin() + static_cast<long>(from), hay.end(), needle.begin(), needle.end(),
                        [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
  return it == hay.end() ? std::string::npos : static_cast<size_t>(it - hay.begin());
}

// The handler keeps a reference to `failures`, so callers declare the vector before the archiver
// and it is destroyed after it. Ignoring the failure lets the run go on to the remaining entries.
static void RecordFailures(TZipArchiver& a, std::vector<Failure>& failures) {
  a.OnProcessFileFailure = [&failures](TZipArchiver*, const std::wstring& name, TZipProcessOperation, int native,
                                       int code, const std::wstring& message, TZipAction& action) {
    failures.push_back({name, native, code, message});
    action = TZipAction::fxaIgnore;
  };
}

std::vector<Failure> AddTree(const fs::path& archive, const fs::path& base, int threads) {
  std::vector<Failure> failures;
  ProgramArchiver a;
  if (threads > 0) a.CompressionThreads = threads;
  RecordFailures(a, failures);
  a.FileName = W(archive);
  a.OpenArchive(kModeCreate);
  a.BaseDir = W(base);
  a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
  a.CloseArchive();
  return failures;
}

// Only failures reported through the handler end up in the list. An exception from OpenArchive
// passes to the caller, which is how the corpus test recognises an archive refused at open.
std::vector<Failure> ExtractTree(const fs::path& archive, const fs::path& base) {
  std::vector<Failure> failures;
  ProgramArchiver a;
  RecordFailures(a, failures);
  a.FileName = W(archive);
  a.OpenArchive();
  a.BaseDir = W(base);
  a.ExtractFiles(L"*.*", kDefaultSearchAttr, L"");
  a.CloseArchive();
  return failures;
}

std::vector<Failure> TestArchive(const fs::path& archive) {
  std::vector<Failure> failures;
  ProgramArchiver a;
  RecordFailures(a, failures);
  a.FileName = W(archive);
  a.OpenArchive(kModeReadDenyNone);
  a.TestFiles(L"*.*", kDefaultSearchAttr, L"");
  a.CloseArchive();
  return failures;
}

std::vector<std::wstring> ListNames(const fs::path& archive) {
  ProgramArchiver a;
  a.FileName = W(archive);
  a.OpenArchive(kModeReadDenyNone);
  std::vector<std::wstring> names;
  for (const auto& item : a.Entries()) names.push_back(item.Name);
  return names;
}

static std::string RawDeflate(const std::string& data) {
  z_stream z{};
  // Negative window bits select a bare deflate stream without zlib's header and checksum, the form
  // a zip member holds.
  deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound covers the worst case, so the single Z_FINISH call below can complete the stream
  // without a loop.
  std::string out(deflateBound(&z, data.size()) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string ExtraField(uint16_t id, const std::string& data) {
  ByteWriter w;
  w.U16(id);
  w.U16(static_cast<uint16_t>(data.size()));
  w.Raw(data.data(), data.size());
  return std::string(w.bytes.begin(), w.bytes.end());
}

// Members and central headers grow in separate buffers, because the directory has to follow all
// the members. Each member's offset is the size of `data` before its header is written, so the
// first is 0.
std::string MakeRawZip(const std::vector<RawEntry>& entries) {
  ByteWriter data, dir;
  std::vector<uint32_t> offsets;
  for (const auto& e : entries) {
    const std::string member = e.method == 8 ? RawDeflate(e.data) : e.data;
    uint32_t offset = static_cast<uint32_t>(data.bytes.size());
    TZipLocalHeader h;
    h.genPurposeFlag = e.flags;
    h.compMethod = e.method;
    // The CRC covers the content before compression, as the format requires. Declared sizes may be
    // overridden below, yet the member's real bytes are still written in full.
    h.crc32 = Crc32(e.data.data(), e.data.size());
    h.compSize = e.compSize.value_or(static_cast<uint32_t>(member.size()));
    h.unCompSize = e.unCompSize.value_or(static_cast<uint32_t>(e.data.size()));
    h.nameLength = static_cast<uint16_t>(e.name.size());
    if (e.dataOf) {
      // Nothing is added to `data` for such an entry; its central header still carries the CRC and
      // sizes of its own content. An index that is not an earlier entry's throws, and a reference
      // to another such entry resolves to the same local header.
      offset = offsets.at(*e.dataOf);
    } else {
      WriteLocalHeader(data, h);
      data.Raw(e.name.data(), e.name.size());
      data.Raw(member.data(), member.size());
    }
    offsets.push_back(offset);
    TZipCentralDir c;
    c.versionMadeBy = e.versionMadeBy;
    c.genPurposeFlag = e.flags;
    c.compMethod = e.method;
    c.crc32 = h.crc32;
    c.compSize = h.compSize;
    c.unCompSize = h.unCompSize;
    c.nameLength = h.nameLength;
    c.extraLength = static_cast<uint16_t>(e.centralExtra.size());
    // DOS attributes: 0x10 marks a folder, recognised by the trailing slash, and 0x20 an ordinary
    // file.
    c.externalAttr = !e.name.empty() && e.name.back() == '/' ? 0x10 : 0x20;
    c.relOffsetLH = offset;
    WriteCentralHeader(dir, c);
    dir.Raw(e.name.data(), e.name.size());
    dir.Raw(e.centralExtra.data(), e.centralExtra.size());
  }
  TZipCentralDirEnd end;
  end.entriesOnDisk = end.entriesCentralDir = static_cast<uint16_t>(entries.size());
  end.centralDirSize = static_cast<uint32_t>(dir.bytes.size());
  // The directory starts where the members end, which holds because the buffers are joined below
  // as data, directory, end record.
  end.offsetStartDir = static_cast<uint32_t>(data.bytes.size());
  ByteWriter tail;
  WriteEnd(tail, end);
  std::string out(data.bytes.begin(), data.bytes.end());
  out.append(dir.bytes.begin(), dir.bytes.end());
  out.append(tail.bytes.begin(), tail.bytes.end());
  return out;
}

std::string Digest(const std::string& content) {
  // The longest text is 20 digits, 12 fixed characters, 8 hex digits and the terminator, 41 in
  // all.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%zu bytes, crc %08x", content.size(), Crc32(content.data(), content.size()));
  return buf;
}

// Generic separators and the final sort make the lists comparable across platforms, since the
// iteration order is unspecified. The root itself is not listed, so an empty folder gives an empty
// list.
std::vector<std::pair<std::string, std::string>> TreeOf(const fs::path& root) {
  std::vector<std::pair<std::string, std::string>> tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    auto u8 = fs::relative(it->path(), root).generic_u8string();
    std::string rel(u8.begin(), u8.end());
    if (it->is_directory()) tree.emplace_back(rel + "/", "");
    else tree.emplace_back(rel, Digest(ReadFile(it->path())));
  }
  std::sort(tree.begin(), tree.end());
  return tree;
}

namespace {

class FaultFile : public IFile {
 public:
  FaultFile(std::unique_ptr<IFile> f, FaultFs& fs) : f_(std::move(f)), fs_(fs) {}
  size_t Read(void* b, size_t n) override { return f_->Read(b, n); }
  size_t ReadAt(uint64_t at, void* b, size_t n) override { return f_->ReadAt(at, b, n); }
  size_t Write(const void* d, size_t n) override {
    // With shortWrites at 1, a write of 4096 bytes passes on 2048 and the next one goes through
    // whole. Small writes neither fail nor use up the count.
    if (n > 100 && fs_.shortWrites > 0) {
      --fs_.shortWrites;
      return f_->Write(d, n / 2);
    }
    return f_->Write(d, n);
  }
  bool Seek(uint64_t p) override { return f_->Seek(p); }
  uint64_t Position() const override { return f_->Position(); }
  uint64_t Size() override { return f_->Size(); }
  bool Truncate() override { return f_->Truncate(); }
  bool Flush() override { return !fs_.refuseFlush && f_->Flush(); }
  bool SetLastWriteTime(int64_t t) override { return f_->SetLastWriteTime(t); }

 private:
  std::unique_ptr<IFile> f_;
  FaultFs& fs_;
};

class FaultySource : public IFile {
 public:
  FaultySource(std::unique_ptr<IFile> f, FaultFs& fs) : f_(std::move(f)), fs_(fs) {}
  size_t Read(void* b, size_t n) override {
    if (!fs_.throwOnSourceRead.empty()) throw std::runtime_error(fs_.throwOnSourceRead);
    return f_->Read(b, fs_.shortSourceReads ? n / 2 : n);
  }
  size_t ReadAt(uint64_t at, void* b, size_t n) override {
    if (!fs_.throwOnSourceRead.empty()) throw std::runtime_error(fs_.throwOnSourceRead);
    const size_t got = f_->ReadAt(at, b, fs_.shortSourceReads ? n / 2 : n);
    // Only the offset at which the call starts counts: a read at 0x80000 is left alone, one at
    // 0x90000 has every byte flipped with 0xA5. Sequential Read calls are not altered.
    if (fs_.changingSource && at % 0x80000 != 0)
      for (size_t i = 0; i < got; ++i) static_cast<uint8_t*>(b)[i] ^= 0xA5;
    return got;
  }
  size_t Write(const void* d, size_t n) override { return f_->Write(d, n); }
  bool Seek(uint64_t p) override { return f_->Seek(p); }
  uint64_t Position() const override { return f_->Position(); }
  // Only the reported size changes; reads still end where the real file does.
  uint64_t Size() override { return fs_.sourceSize.value_or(f_->Size()); }
  bool Truncate() override { return f_->Truncate(); }
  bool Flush() override { return f_->Flush(); }
  bool SetLastWriteTime(int64_t t) override { return f_->SetLastWriteTime(t); }

 private:
  std::unique_ptr<IFile> f_;
  FaultFs& fs_;
};

}  // namespace

std::unique_ptr<IFile> FaultFs::Wrap(std::unique_ptr<IFile> file) {
  // A failed open stays null, so callers see the failure and not a wrapper around nothing.
  if (!file) return nullptr;
  return std::make_unique<FaultFile>(std::move(file), *this);
}

void FaultFs::SetLockedSource(const std::wstring& name) {
  std::lock_guard<std::mutex> guard(lockedMutex_);
  lockedSource_ = name;
}

std::unique_ptr<IFile> FaultFs::Open(const std::wstring& p, FileAccess a, FileShare s, FsError* e) {
  // Matches whole trailing path components: "a.txt" fits "dir/a.txt" but neither "dir/ba.txt" nor
  // a bare "a.txt". An empty name matches nothing, which keeps the fault off by default.
  auto named = [&p](const std::wstring& name) {
    return !name.empty() && p.size() > name.size() && p.compare(p.size() - name.size(), name.size(), name) == 0 &&
           IsPathSep(p[p.size() - name.size() - 1]);
  };
  std::wstring locked;
  {
    // Copying the name under the lock keeps the mutex free while the real file is opened, so
    // workers do not wait for one another's disk access.
    std::lock_guard<std::mutex> guard(lockedMutex_);
    locked = lockedSource_;
  }
  if (a == FileAccess::Read && named(locked)) {
    // 32 is the Windows code for a sharing violation; it is reported on every platform.
    if (e) *e = {32, L"The file is in use by another program."};
    return nullptr;
  }
  auto file = real.Open(p, a, s, e);
  const bool faulty = named(faultySource);
  // The faulty source takes precedence over the write faults: a file of that name gets no short
  // writes or refused flush, whatever access it is opened with.
  if (file && faulty) return std::make_unique<FaultySource>(std::move(file), *this);
  return a == FileAccess::Read ? std::move(file) : Wrap(std::move(file));
}

std::unique_ptr<IFile> FaultFs::Create(const std::wstring& p, FileShare s, FsError* e) {
  return Wrap(real.Create(p, s, e));
}

std::unique_ptr<IFile> FaultFs::CreateNew(const std::wstring& p, FsError* e) {
  // An ordered refusal leaves `e` untouched, and Replace below does the same.
  if (refuseCreateNew) return nullptr;
  return Wrap(real.CreateNew(p, e));
}

bool FaultFs::Replace(const std::wstring& from, const std::wstring& to, FsError* e) {
  if (refuseReplace) return false;
  // Counts replacements handed to the real file system, including those that then fail, but not
  // refused ones.
  ++replaced;
  return real.Replace(from, to, e);
}

// Subfolders appear too, by bare name and without a trailing slash, unlike in TreeOf.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    auto u8 = entry.path().filename().u8string();
    names.emplace_back(u8.begin(), u8.end());
  }
  std::sort(names.begin(), names.end());
  return names;
}

int RunCommand(const std::string& command) {
  int rc = std::system(command.c_str());
#ifndef _WIN32
  // On POSIX std::system returns a wait status, so exit code 3 arrives as 768 and must be
  // unpacked. A command ended by a signal keeps its raw, nonzero status.
  if (rc != -1 && WIFEXITED(rc)) return WEXITSTATUS(rc);
#endif
  return rc;
}

bool HaveTool(const std::string& name) {
#ifdef _WIN32
  (void)name;
  return false;
#else
  // The name goes into the shell line unquoted, so it must be a plain command word.
  return RunCommand("command -v " + name + " >/dev/null 2>&1") == 0;
#endif
}

}  // namespace brv::zip::test
