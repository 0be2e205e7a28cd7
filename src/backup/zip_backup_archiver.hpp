#pragma once
// The backup run's archives, written by the main window's archive component.
#include "backup/backup_ports.hpp"

namespace brv::zip {
class TZipArchiver;
}

namespace brv::backup {

// Every file and folder: read-only, hidden, system, volume label, folder, archive, normal,
// compressed and not-content-indexed entries.
inline constexpr uint32_t kBackupSearchAttr = 0x28BF;

class ZipBackupArchiver : public BackupArchiver {
 public:
  // `archiver` keeps the program's settings and event handlers; only the file name and the
  // base folder change here.
  explicit ZipBackupArchiver(zip::TZipArchiver& archiver) : archiver_(archiver) {}

  void Pack(const std::wstring& archive, const std::wstring& sourceFolder) override;
  bool IsValidArchive(const std::wstring& archive) override;

 private:
  zip::TZipArchiver& archiver_;
};

}  // namespace brv::backup
