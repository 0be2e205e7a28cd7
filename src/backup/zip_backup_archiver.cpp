#include "backup/zip_backup_archiver.hpp"

#include "zip/zip_archiver.hpp"

namespace brv::backup {

void ZipBackupArchiver::Pack(const std::wstring& archive, const std::wstring& sourceFolder) {
  archiver_.FileName = archive;
  archiver_.OpenArchive(zip::kModeCreate);
  try {
    archiver_.BaseDir = sourceFolder;
    archiver_.AddFiles(L"*.*", kBackupSearchAttr, L"");
  } catch (...) {
    // A failed add has rolled the archive back; closing it now lets the user remove the
    // partial set at once instead of finding the file held open until the next backup.
    archiver_.CloseArchive();
    throw;
  }
  archiver_.CloseArchive();
}

bool ZipBackupArchiver::IsValidArchive(const std::wstring& archive) {
  archiver_.FileName = archive;
  // The end record alone proves little: the engine always writes one. Reading every member
  // back finds an archive damaged on its way to the disk.
  return archiver_.IsValidArchiveFile() && archiver_.TestArchiveFile();
}

std::vector<std::wstring> ZipBackupArchiver::LinksNotFollowed() const { return archiver_.LinksNotFollowed(); }

std::vector<std::wstring> ZipBackupArchiver::SkippedFolders() const { return archiver_.IgnoredFolders(); }

}  // namespace brv::backup
