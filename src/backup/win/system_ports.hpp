#pragma once
// The backup run's ports over the system, the same for the window and the command line: The
// Bat!, the clock, the file system and the registry export.
#include <functional>
#include <utility>

#include "backup/backup_ports.hpp"

namespace brv::backup {

// The Bat! on this machine; `askRetry` is the door's answer when it stays open.
class InstalledMailClient : public MailClient {
 public:
  explicit InstalledMailClient(std::function<bool(const std::wstring& text)> askRetry)
      : askRetry_(std::move(askRetry)) {}
  bool IsInstalled() override;
  mailclient::CloseOutcome Close() override;
  bool AskRetry(const std::wstring& text) override { return askRetry_(text); }
  mailclient::StartResult StartAgain(const std::wstring& program) override;

 private:
  std::function<bool(const std::wstring& text)> askRetry_;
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
