#pragma once
// The backup run's ports over the system, the same for the window and the command line: The
// Bat!, the clock, the file system and the registry export.
#include "backup/backup_ports.hpp"

namespace brv::backup {

class InstalledMailClient : public MailClient {
 public:
  bool IsInstalled() override;
  void Close() override;
};

class SystemClock : public Clock {
 public:
  WallClockTime Now() override;
  // Waits, letting the thread's windows (if any) handle their messages meanwhile.
  void Pause(int milliseconds) override;
};

class SystemFiles : public BackupFileSystem {
 public:
  bool FolderExists(const std::wstring& path) override;
  bool FileExists(const std::wstring& path) override;
  void EnsureFolder(const std::wstring& path) override;
  // Neither result is reported to the user.
  void MoveFolderToRecycleBin(const std::wstring& path) override;
  void DeleteFolder(const std::wstring& path) override;
};

class SystemRegistryExporter : public RegistryExporter {
 public:
  void Export(const std::wstring& target) override;
};

}  // namespace brv::backup
