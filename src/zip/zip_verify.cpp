// Checking a written archive: the quick check for an end record, and the full test that reads
// every member back and compares its CRC.
#include <utility>

#include "zip/zip_archiver.hpp"

namespace brv::zip {
namespace {

// Puts the caller's failure handler back however the test ends.
class HandlerSwap {
 public:
  HandlerSwap(TZipProcessFileFailureEvent& slot, TZipProcessFileFailureEvent replacement)
      : slot_(slot), saved_(std::exchange(slot, std::move(replacement))) {}
  ~HandlerSwap() { slot_ = std::move(saved_); }
  HandlerSwap(const HandlerSwap&) = delete;
  HandlerSwap& operator=(const HandlerSwap&) = delete;

 private:
  TZipProcessFileFailureEvent& slot_;
  TZipProcessFileFailureEvent saved_;
};

}  // namespace

bool TZipArchiver::AllEntriesPass() {
  // The failures are the result here, not questions for the caller's handler.
  int failures = 0;
  HandlerSwap swap(OnProcessFileFailure, [&failures](TZipArchiver*, const std::wstring&, TZipProcessOperation, int,
                                                     int, const std::wstring&, TZipAction& action) {
    ++failures;
    action = TZipAction::fxaIgnore;
  });
  TestFiles(L"*.*", kDefaultSearchAttr, L"");
  return failures == 0 && !FProgressCancel;
}

bool TZipArchiver::IsValidArchiveFile() {
  if (active_) return true;
  if (FileName.empty() || IsPathSep(FileName.back()) || !fs_.Stat(FileName)) return false;
  bool rebuilt = false;
  {
    auto file = fs_.Open(FileName, FileAccess::Read, FileShare::ReadWrite);
    if (!file) return false;
    TZipDirManager probe(file.get(), Name, false);
    if (probe.FindCentralDirEnd()) return true;
    try {
      probe.RebuildFromLocalHeaders(Options.OEMFileNames);
      rebuilt = !probe.Items().Empty();
    } catch (const EZipException&) {
      rebuilt = false;
    }
  }
  if (!rebuilt) return false;
  bool savedOpenCorrupted = OpenCorruptedArchives;
  OpenCorruptedArchives = true;
  bool valid = false;
  try {
    OpenArchive(kModeReadDenyNone);
    // Without an end record only the members themselves can vouch for the archive.
    valid = AllEntriesPass();
  } catch (const std::exception&) {
    valid = false;
  }
  CloseArchive();
  OpenCorruptedArchives = savedOpenCorrupted;
  return valid;
}

bool TZipArchiver::TestArchiveFile() {
  if (active_) Raise(err::kArchiveOpen);
  if (FileName.empty() || IsPathSep(FileName.back()) || !fs_.Stat(FileName)) return false;
  // A freshly written archive has its directory; one that needs rebuilding did not reach the
  // disk intact.
  bool savedOpenCorrupted = OpenCorruptedArchives;
  OpenCorruptedArchives = false;
  bool passed = false;
  try {
    OpenArchive(kModeReadDenyNone);
    passed = AllEntriesPass();
  } catch (const std::exception&) {
    passed = false;
  }
  CloseArchive();
  OpenCorruptedArchives = savedOpenCorrupted;
  return passed;
}

}  // namespace brv::zip
