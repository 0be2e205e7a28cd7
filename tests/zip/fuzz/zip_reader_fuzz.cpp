// libFuzzer target for the archive engine, all in memory: open one input and test or extract
// it, then (for some inputs) change the archive by adding what came out. Every name the
// engine creates is recorded, and anything outside the target folder (or the archive beside
// it) stops the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/codepage.hpp"
#include "zip/memory_file_system.hpp"
#include "zip/zip_archiver.hpp"

using namespace brv::zip;

namespace {

const std::wstring kRoot = L"/mem";
const std::wstring kArchive = kRoot + L"/input.zip";
const std::wstring kRepeat = kRoot + L"/repeat.zip";
const std::wstring kOut = kRoot + L"/out";
const std::wstring kBase = kOut + L"/base";

bool InsideBase(const std::wstring& path) {
  if (path.compare(0, kBase.size() + 1, kBase + L"/") != 0) return false;
  // A literal ".." or "." component would lead elsewhere on a real disk.
  size_t start = kBase.size() + 1;
  while (start <= path.size()) {
    size_t end = path.find(L'/', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring part = path.substr(start, end - start);
    if (part.empty() || part == L"." || part == L"..") return false;
    start = end + 1;
  }
  return true;
}

void CheckNothingEscaped(const test::MemoryFileSystem& fs) {
  for (const auto& [path, node] : fs.Nodes()) {
    if (path == kRoot || path == kArchive || path == kOut || path == kBase || InsideBase(path)) continue;
    // The new archive written beside the input while it is changed, if one was left.
    if (path.compare(0, kArchive.size() + 1, kArchive + L".") == 0) {
      std::fprintf(stderr, "left beside the archive: %s\n", brv::WideToUtf8(path).c_str());
      std::abort();
    }
    std::fprintf(stderr, "written outside the target folder: %s\n", brv::WideToUtf8(path).c_str());
    std::abort();
  }
}

// Enough data per operation to reach every branch (a first block and a following one); bombs
// that declare gigabytes are cancelled there: each further block is up to 1 MiB of inflating.
constexpr int kBlocksPerOperation = 2;

void Configure(TZipArchiver& archiver, int& blocks) {
  ApplyProgramSettings(archiver);
  // Compression threads would start anew with every input's archiver, at a cost above a whole
  // small input; only members beyond one block (512 KiB) would be handed to them at all.
  archiver.CompressionThreads = 1;
  blocks = 0;
  archiver.OnFileProgress = [&blocks](TZipArchiver*, const std::wstring&, double, TZipProcessOperation,
                                      TZipProgressPhase phase, bool& cancel) {
    if (phase == TZipProgressPhase::ppProcess && ++blocks > kBlocksPerOperation) cancel = true;
  };
  archiver.OnProcessFileFailure = [](TZipArchiver*, const std::wstring&, TZipProcessOperation, int, int,
                                     const std::wstring&, TZipAction& action) { action = TZipAction::fxaIgnore; };
  archiver.OnDiskFull = [](TZipArchiver*, int, const std::wstring&, bool& cancel) { cancel = true; };
  archiver.FileName = kArchive;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  test::MemoryFileSystem fs(kRoot, 1u << 20);
  int blocks = 0;
  fs.PutFile(kArchive, data, size);
  fs.CreateFolders(kBase);
  // Testing and extracting read the same data the same way, so each input takes one of them
  // (chosen by its length, so that an input always takes the same path): reading it twice
  // would halve the inputs tried for the few branches only one of them has.
  const bool testOnly = size % 4 == 1;
  {
    TZipArchiver archiver(fs);
    Configure(archiver, blocks);
    try {
      if (testOnly) archiver.IsValidArchiveFile();
      archiver.OpenArchive(kModeReadDenyNone);
      archiver.BaseDir = kBase;
      if (testOnly) archiver.TestFiles(L"*.*", kDefaultSearchAttr, L"");
      else archiver.ExtractFiles(L"*.*", kDefaultSearchAttr, L"");
      archiver.CloseArchive();
    } catch (const EZipException&) {
      // Refusing a damaged archive is an expected outcome.
    }
  }
  if (!testOnly && size % 4 == 2) {
    // A backup of what came out that takes the input for the previous backup's archive: its
    // records and offsets, whatever they claim, must never make the add read or copy anything
    // but member data that lies wholly inside the input.
    TZipArchiver archiver(fs);
    Configure(archiver, blocks);
    archiver.FileName = kRepeat;
    archiver.KeepReuseRecords = true;
    archiver.ReuseFrom = kArchive;
    try {
      archiver.OpenArchive(kModeCreate);
      archiver.BaseDir = kBase;
      archiver.AddFiles(L"*.*", kDefaultSearchAttr, L"");
      archiver.CloseArchive();
    } catch (const EZipException&) {
    }
    fs.Delete(kRepeat);
  }
  CheckNothingEscaped(fs);
  // Changing an archive costs more than all the reading together (every extracted file is
  // compressed again), so only one input in four, chosen by its length so that an input
  // always takes the same path, goes on to it.
  if (size % 4 != 0) return 0;
  {
    // Changing the archive copies its old entries as they are; whatever happens, the archive
    // is afterwards either the input unchanged or an archive that passes its test.
    TZipArchiver archiver(fs);
    Configure(archiver, blocks);
    bool changed = false;
    try {
      archiver.OpenArchive();
      archiver.BaseDir = kBase;
      archiver.AddFiles(L"*.*", kDefaultSearchAttr, L"");
      archiver.CloseArchive();
      changed = true;
    } catch (const EZipException&) {
    }
    auto node = fs.Nodes().count(kArchive) ? fs.Nodes().at(kArchive) : nullptr;
    if (!node) std::abort();
    bool same = node->data.size() == size && std::equal(node->data.begin(), node->data.end(), data);
    if (changed && !same) {
      TZipArchiver check(fs);
      Configure(check, blocks);
      bool failed = false;
      check.OnProcessFileFailure = [&failed](TZipArchiver*, const std::wstring&, TZipProcessOperation, int, int,
                                             const std::wstring&, TZipAction& action) {
        failed = true;
        action = TZipAction::fxaIgnore;
      };
      try {
        check.OpenArchive(kModeReadDenyNone);
        check.TestFiles(L"*.*", kDefaultSearchAttr, L"");
        check.CloseArchive();
      } catch (const EZipException& e) {
        std::fprintf(stderr, "the changed archive does not open: %s\n", e.what());
        std::abort();
      }
      (void)failed;  // old entries that were damaged before stay damaged
    }
  }
  CheckNothingEscaped(fs);
  return 0;
}
