#include "backup/win/system_ports.hpp"

#include "backup/win/recycle_folder.hpp"
#include "mailclient/path_helpers.hpp"
#include "mailclient/win/close_mail_client.hpp"
#include "mailclient/win/installed_client.hpp"
#include "mailclient/win/start_mail_client.hpp"
#include "registry/win/reg_tool.hpp"
#include "win/shell_delete.hpp"
#include "win/system.hpp"

namespace brv::backup {

bool InstalledMailClient::IsInstalled() { return mailclient::IsMailClientInstalled(); }
mailclient::CloseOutcome InstalledMailClient::Close() { return mailclient::CloseMailClient(); }
mailclient::StartResult InstalledMailClient::StartAgain(const std::wstring& program) {
  return mailclient::StartMailClient(program);
}

WallClockTime SystemClock::Now() { return CurrentLocalTime(); }

void SystemClock::Pause(int milliseconds) {
  const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  while (::GetTickCount64() < end) {
    win::ProcessPendingMessages();
    ::Sleep(20);
  }
}

bool SystemFiles::FolderExists(const std::wstring& path) { return win::FolderExists(path); }
bool SystemFiles::FileExists(const std::wstring& path) { return win::FileExists(path); }
void SystemFiles::EnsureFolder(const std::wstring& path) { mailclient::EnsureFolder(path); }
void SystemFiles::MoveFolderToRecycleBin(const std::wstring& path) { backup::MoveFolderToRecycleBin(path); }
void SystemFiles::DeleteFolder(const std::wstring& path) {
  // Not reported here: for good, the shell shows its own error box.
  (void)win::ShellDeleteFolder(path, win::Deletion::ForGood);
}

// The set folder may be open to other processes; reg.exe runs elevated.
void SystemRegistryExporter::Export(const std::wstring& target) { registry::ExportRegistryBranchPrivately(target); }

}  // namespace brv::backup
