#pragma once
// The backup run's archives, written by the main window's archive component.
#include "backup/backup_ports.hpp"

namespace brv::zip {
class TZipArchiver;
}

namespace brv::backup {

// Every file and folder: with the hidden, system and folder bits set, the engine takes every
// file whatever its other attributes (temporary, sparse, encrypted, offline...).
inline constexpr uint32_t kBackupSearchAttr = 0x28BF;

class ZipBackupArchiver : public BackupArchiver {
 public:
  // `archiver` keeps the program's settings and event handlers; only the file name and the
  // base folder change here.
  explicit ZipBackupArchiver(zip::TZipArchiver& archiver) : archiver_(archiver) {}

  void Pack(const std::wstring& archive, const std::wstring& sourceFolder,
            const std::wstring& previousArchive) override;
  bool IsValidArchive(const std::wstring& archive) override;
  std::vector<std::wstring> LinksNotFollowed() const override;
  std::vector<std::wstring> SkippedFolders() const override;
  std::vector<std::wstring> GrownFiles() const override;
  std::vector<std::wstring> ReuseRefused() const override;
  uint64_t BytesRead() const override { return bytesRead_; }
  uint64_t ArchiveBytes() const override { return archiveBytes_; }
  uint64_t BytesReused() const override { return bytesReused_; }

 private:
  zip::TZipArchiver& archiver_;
  uint64_t bytesRead_ = 0;
  uint64_t archiveBytes_ = 0;
  uint64_t bytesReused_ = 0;
};

}  // namespace brv::backup
