#include "restore/zip_restore_archives.hpp"

#include <optional>
#include <utility>

#include "common/codepage.hpp"
#include "zip/entry_names.hpp"
#include "zip/zip_archiver.hpp"

namespace brv::catalogue {

namespace {

// Room for a file of `size` bytes, in whole clusters of the common 4 KiB.
constexpr std::uint64_t kCluster = 4096;

// Closes the archive however the operation ends.
class OpenedArchive {
 public:
  OpenedArchive(zip::TZipArchiver& archiver, const std::wstring& file) : archiver_(archiver) {
    archiver_.FileName = SystemPath(file);
    // Read-only: opening for reading never creates an archive that is not there.
    archiver_.OpenArchive(zip::kModeReadDenyNone);
  }
  ~OpenedArchive() {
    try {
      archiver_.CloseArchive();
    } catch (const std::exception&) {
      // Nothing was written; closing a read-only archive cannot lose anything.
    }
  }

 private:
  zip::TZipArchiver& archiver_;
};

// Notes the first failure the engine reports during one operation, then lets the program's own
// handlers act on it as they always do. Without a handler the operation is aborted.
class FailureRecorder {
 public:
  explicit FailureRecorder(zip::TZipArchiver& archiver)
      : archiver_(archiver), onFailure_(archiver.OnProcessFileFailure), onDiskFull_(archiver.OnDiskFull) {
    archiver_.OnProcessFileFailure = [this](zip::TZipArchiver* sender, const std::wstring& file,
                                            zip::TZipProcessOperation operation, int nativeError, int errorCode,
                                            const std::wstring& message, zip::TZipAction& action) {
      if (!failure) failure = message.empty() ? file : message;
      action = zip::TZipAction::fxaAbort;
      if (onFailure_) onFailure_(sender, file, operation, nativeError, errorCode, message, action);
      action = zip::TZipAction::fxaAbort;
    };
    archiver_.OnDiskFull = [this](zip::TZipArchiver* sender, int volume, const std::wstring& file, bool& cancel) {
      if (!failure) failure = L"Disk full!";
      cancel = true;
      if (onDiskFull_) onDiskFull_(sender, volume, file, cancel);
      cancel = true;
    };
  }
  ~FailureRecorder() {
    archiver_.OnProcessFileFailure = std::move(onFailure_);
    archiver_.OnDiskFull = std::move(onDiskFull_);
  }

  std::optional<std::wstring> failure;

 private:
  zip::TZipArchiver& archiver_;
  zip::TZipProcessFileFailureEvent onFailure_;
  zip::TZipOnDiskFullEvent onDiskFull_;
};

// Notes the first member that fails the test and ends the test there; the restore says which
// archive it was instead of the program's own box for one file.
class TestRecorder {
 public:
  explicit TestRecorder(zip::TZipArchiver& archiver)
      : archiver_(archiver), onFailure_(std::move(archiver.OnProcessFileFailure)) {
    archiver_.OnProcessFileFailure = [this](zip::TZipArchiver*, const std::wstring& file, zip::TZipProcessOperation,
                                            int, int, const std::wstring& message, zip::TZipAction& action) {
      if (!failure) failure = message.find(file) == std::wstring::npos ? file + L": " + message : message;
      action = zip::TZipAction::fxaAbort;
    };
  }
  ~TestRecorder() { archiver_.OnProcessFileFailure = std::move(onFailure_); }

  std::optional<std::wstring> failure;

 private:
  zip::TZipArchiver& archiver_;
  zip::TZipProcessFileFailureEvent onFailure_;
};

}  // namespace

ArchiveSummary ZipRestoreArchives::Inspect(const std::wstring& archive) { return InspectMembers(archive, {}); }

ArchiveSummary ZipRestoreArchives::InspectFolder(const std::wstring& archive, const std::wstring& inside) {
  return InspectMembers(archive, inside);
}

RestoreArchives::Extraction ZipRestoreArchives::Extract(const std::wstring& archive, const std::wstring& folder) {
  return ExtractMembers(archive, {}, folder);
}

RestoreArchives::Extraction ZipRestoreArchives::ExtractFolder(const std::wstring& archive, const std::wstring& inside,
                                                              const std::wstring& folder) {
  return ExtractMembers(archive, inside, folder);
}

std::vector<std::pair<std::wstring, std::uint64_t>> ZipRestoreArchives::Members(const std::wstring& archive) {
  const bool openCorrupted = std::exchange(archiver_.OpenCorruptedArchives, false);
  struct PutBack {
    zip::TZipArchiver& archiver;
    bool openCorrupted;
    ~PutBack() { archiver.OpenCorruptedArchives = openCorrupted; }
  } putBack{archiver_, openCorrupted};
  std::vector<std::pair<std::wstring, std::uint64_t>> members;
  try {
    OpenedArchive opened(archiver_, archive);
    members.reserve(archiver_.Entries().Count());
    for (const zip::TDirItem& item : archiver_.Entries()) {
      std::wstring name = item.Name;
      // A folder's entry is told by its trailing separator.
      if (item.IsFolder() && !name.empty() && name.back() != L'/' && name.back() != L'\\') name += L'/';
      members.emplace_back(std::move(name), item.UncompressedSize());
    }
  } catch (const zip::EZipException& e) {
    throw ArchiveError(e.Message());
  } catch (const std::exception& e) {
    throw ArchiveError(Utf8ToWide(e.what()));
  }
  return members;
}

ArchiveSummary ZipRestoreArchives::InspectMembers(const std::wstring& archive, const std::wstring& inside) {
  // Without its central directory the engine would rebuild the list from the local headers,
  // and an archive cut short would pass as a smaller whole one.
  const bool openCorrupted = std::exchange(archiver_.OpenCorruptedArchives, false);
  struct PutBack {
    zip::TZipArchiver& archiver;
    bool openCorrupted;
    ~PutBack() { archiver.OpenCorruptedArchives = openCorrupted; }
  } putBack{archiver_, openCorrupted};
  ArchiveSummary summary;
  try {
    OpenedArchive opened(archiver_, archive);
    const zip::EntryFolder folder(inside);
    for (const zip::TDirItem& item : archiver_.Entries()) {
      if (!summary.unacceptableName && !zip::IsAcceptableEntryName(item.Name)) summary.unacceptableName = item.Name;
      if (!inside.empty() && !folder.Contains(item.Name)) continue;
      summary.requiredBytes += (item.UncompressedSize() + kCluster - 1) / kCluster * kCluster;
    }
    if (summary.unacceptableName) return summary;
    // Every member is read and checked now: a damaged one must stop the restore before the
    // first folder moves, not after some are replaced.
    TestRecorder recorder(archiver_);
    if (inside.empty())
      archiver_.TestFiles(L"*.*", zip::kDefaultSearchAttr, L"");
    else
      archiver_.TestFolder(inside);
    summary.damage = recorder.failure;
  } catch (const zip::EZipException& e) {
    throw ArchiveError(e.Message());
  } catch (const std::exception& e) {
    throw ArchiveError(Utf8ToWide(e.what()));
  }
  summary.cancelled = !summary.damage && cancelRequested_ && cancelRequested_();
  return summary;
}

RestoreArchives::Extraction ZipRestoreArchives::ExtractMembers(const std::wstring& archive, const std::wstring& inside,
                                                               const std::wstring& folder) {
  FailureRecorder recorder(archiver_);
  try {
    OpenedArchive opened(archiver_, archive);
    archiver_.BaseDir = SystemPath(folder);
    if (inside.empty())
      archiver_.ExtractFiles(L"*.*", zip::kDefaultSearchAttr, L"");
    else
      archiver_.ExtractFolder(inside);
  } catch (const zip::EZipException& e) {
    throw ArchiveError(recorder.failure.value_or(e.Message()));
  } catch (const std::exception& e) {
    // The program's handlers end an operation with their silent abort after showing why.
    throw ArchiveError(recorder.failure.value_or(Utf8ToWide(e.what())));
  }
  if (recorder.failure) throw ArchiveError(*recorder.failure);
  return cancelRequested_ && cancelRequested_() ? Extraction::Cancelled : Extraction::Completed;
}

}  // namespace brv::catalogue
