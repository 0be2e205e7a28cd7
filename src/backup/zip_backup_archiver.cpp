#include "backup/zip_backup_archiver.hpp"

#include <filesystem>
#include <system_error>

#include "common/codepage.hpp"
#include "zip/zip_archiver.hpp"

namespace brv::backup {

void ZipBackupArchiver::Pack(const std::wstring& archive, const std::wstring& sourceFolder,
                             const std::wstring& previousArchive) {
  bytesRead_ = 0;
  archiveBytes_ = 0;
  bytesReused_ = 0;
  archiver_.FileName = archive;
  archiver_.OpenArchive(zip::kModeCreate);
  // The component serves the restore too: the previous archive is this add's alone.
  struct ReuseOnlyHere {
    zip::TZipArchiver& a;
    ~ReuseOnlyHere() {
      a.ReuseFrom.clear();
      a.KeepReuseRecords = false;
    }
  } reuseOnlyHere{archiver_};
  archiver_.KeepReuseRecords = true;
  archiver_.ReuseFrom = previousArchive;
  try {
    archiver_.BaseDir = sourceFolder;
    archiver_.AddFiles(L"*.*", kBackupSearchAttr, L"");
    bytesReused_ = archiver_.ReusedBytes();
  } catch (...) {
    // A failed add has rolled the archive back; closing it now lets the user remove the
    // partial set at once instead of finding the file held open until the next backup.
    archiver_.CloseArchive();
    throw;
  }
  // A fresh archive holds exactly what this call read.
  const zip::TZipDirArray& entries = archiver_.Entries();
  for (size_t i = 0; i < entries.Count(); ++i) bytesRead_ += entries[i].UncompressedSize();
  archiver_.CloseArchive();
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(std::filesystem::path(NativePath(archive)), error);
  if (!error) archiveBytes_ = size;
}

bool ZipBackupArchiver::IsValidArchive(const std::wstring& archive) {
  archiver_.FileName = archive;
  // The end record alone proves little: the engine always writes one. Reading every member
  // back finds an archive damaged on its way to the disk.
  return archiver_.IsValidArchiveFile() && archiver_.TestArchiveFile();
}

std::vector<std::wstring> ZipBackupArchiver::LinksNotFollowed() const { return archiver_.LinksNotFollowed(); }

std::vector<std::wstring> ZipBackupArchiver::SkippedFolders() const { return archiver_.IgnoredFolders(); }

std::vector<std::wstring> ZipBackupArchiver::GrownFiles() const { return archiver_.GrownFiles(); }

std::vector<std::wstring> ZipBackupArchiver::ReuseRefused() const { return archiver_.ReuseRefused(); }

}  // namespace brv::backup
