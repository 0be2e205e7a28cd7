// libFuzzer target for the archive reader: open, test and extract one input into a scratch
// folder. The script that runs it checks that nothing appears outside that folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/codepage.hpp"
#include "zip/zip_archiver.hpp"

using namespace brv::zip;

namespace {

std::string ScratchRoot() {
  const char* root = std::getenv("BRV_FUZZ_SCRATCH");
  return root && *root ? root : "/tmp/brv-fuzz-scratch";
}

void RemoveTree(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

// Extraction may only create things below out/base: anything else in out/ escaped.
void CheckNothingEscaped(const std::string& out) {
  for (const auto& entry : std::filesystem::directory_iterator(out)) {
    if (entry.path().filename() != "base") {
      std::fprintf(stderr, "written outside the target folder: %s\n", entry.path().c_str());
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string root = ScratchRoot();
  const std::string archive = root + "/input.zip";
  const std::string target = root + "/out/base";
  RemoveTree(root + "/out");
  std::wstring wideTarget = brv::Utf8ToWide(target);
  PlatformFileSystem().CreateFolders(wideTarget);
  {
    auto file = PlatformFileSystem().Create(brv::Utf8ToWide(archive), FileShare::None);
    if (!file || file->Write(data, size) != size) std::abort();
  }
  TZipArchiver archiver;
  ApplyProgramSettings(archiver);
  archiver.OnProcessFileFailure = [](TZipArchiver*, const std::wstring&, TZipProcessOperation, int, int,
                                     const std::wstring&, TZipAction& action) { action = TZipAction::fxaIgnore; };
  archiver.OnDiskFull = [](TZipArchiver*, int, const std::wstring&, bool& cancel) { cancel = true; };
  archiver.FileName = brv::Utf8ToWide(archive);
  try {
    archiver.IsValidArchiveFile();
    archiver.OpenArchive(kModeReadDenyNone);
    archiver.BaseDir = wideTarget;
    archiver.TestFiles(L"*.*", kDefaultSearchAttr, L"");
    archiver.ExtractFiles(L"*.*", kDefaultSearchAttr, L"");
    archiver.CloseArchive();
  } catch (const EZipException&) {
    // Refusing a damaged archive is an expected outcome.
  }
  CheckNothingEscaped(root + "/out");
  return 0;
}
