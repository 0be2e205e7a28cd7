#include "test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "common/codepage.hpp"
#include "zip/crc32.hpp"
#include "zip/zip_records.hpp"

namespace brv::zip::test {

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

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Read-only files must become writable before they can go.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
#ifdef _WIN32
  RunCommand("attrib -r -h -s \"" + path_.string() + "\\*\" /s /d >nul 2>&1");
#endif
  fs::remove_all(path_, ec);
}

void WriteFile(const fs::path& path, const std::string& data) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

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

uint16_t U16At(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8); }
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) { return U16At(b, at) | uint32_t(U16At(b, at + 2)) << 16; }
uint64_t U64At(const std::vector<uint8_t>& b, size_t at) { return U32At(b, at) | uint64_t(U32At(b, at + 4)) << 32; }

size_t FindBytes(const std::vector<uint8_t>& hay, const std::string& needle, size_t from) {
  auto it = std::search(hay.begin() + static_cast<long>(from), hay.end(), needle.begin(), needle.end(),
                        [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
  return it == hay.end() ? std::string::npos : static_cast<size_t>(it - hay.begin());
}

static void RecordFailures(TZipArchiver& a, std::vector<Failure>& failures) {
  a.OnProcessFileFailure = [&failures](TZipArchiver*, const std::wstring& name, TZipProcessOperation, int native,
                                       int code, const std::wstring& message, TZipAction& action) {
    failures.push_back({name, native, code, message});
    action = TZipAction::fxaIgnore;
  };
}

std::vector<Failure> AddTree(const fs::path& archive, const fs::path& base) {
  std::vector<Failure> failures;
  ProgramArchiver a;
  RecordFailures(a, failures);
  a.FileName = W(archive);
  a.OpenArchive(kModeCreate);
  a.BaseDir = W(base);
  a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
  a.CloseArchive();
  return failures;
}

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

std::string MakeRawZip(const std::vector<RawEntry>& entries) {
  ByteWriter data, dir;
  for (const auto& e : entries) {
    uint32_t offset = static_cast<uint32_t>(data.bytes.size());
    TZipLocalHeader h;
    h.genPurposeFlag = e.flags;
    h.crc32 = Crc32(e.data.data(), e.data.size());
    h.compSize = h.unCompSize = static_cast<uint32_t>(e.data.size());
    h.nameLength = static_cast<uint16_t>(e.name.size());
    WriteLocalHeader(data, h);
    data.Raw(e.name.data(), e.name.size());
    data.Raw(e.data.data(), e.data.size());
    TZipCentralDir c;
    c.genPurposeFlag = e.flags;
    c.crc32 = h.crc32;
    c.compSize = c.unCompSize = h.unCompSize;
    c.nameLength = h.nameLength;
    c.externalAttr = 0x20;
    c.relOffsetLH = offset;
    WriteCentralHeader(dir, c);
    dir.Raw(e.name.data(), e.name.size());
  }
  TZipCentralDirEnd end;
  end.entriesOnDisk = end.entriesCentralDir = static_cast<uint16_t>(entries.size());
  end.centralDirSize = static_cast<uint32_t>(dir.bytes.size());
  end.offsetStartDir = static_cast<uint32_t>(data.bytes.size());
  ByteWriter tail;
  WriteEnd(tail, end);
  std::string out(data.bytes.begin(), data.bytes.end());
  out.append(dir.bytes.begin(), dir.bytes.end());
  out.append(tail.bytes.begin(), tail.bytes.end());
  return out;
}

std::string Digest(const std::string& content) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%zu bytes, crc %08x", content.size(), Crc32(content.data(), content.size()));
  return buf;
}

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

int RunCommand(const std::string& command) {
  int rc = std::system(command.c_str());
#ifndef _WIN32
  if (rc != -1 && WIFEXITED(rc)) return WEXITSTATUS(rc);
#endif
  return rc;
}

bool HaveTool(const std::string& name) {
#ifdef _WIN32
  (void)name;
  return false;
#else
  return RunCommand("command -v " + name + " >/dev/null 2>&1") == 0;
#endif
}

}  // namespace brv::zip::test
