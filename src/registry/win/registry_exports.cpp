#include "registry/win/registry_exports.hpp"

#include <windows.h>

#include <exception>
#include <stdexcept>

#include "common/codepage.hpp"
#include "mailclient/path_helpers.hpp"
#include "mailclient/win/installed_client.hpp"
#include "registry/reg_text.hpp"
#include "registry/win/reg_tool.hpp"
#include "win/environment.hpp"
#include "win/file_io.hpp"
#include "win/private_folder.hpp"
#include "win/system.hpp"
#include "win/win_error.hpp"

namespace brv::registry {

namespace {
// Reads the temporary export, keeps the registration lines and writes them to `target`;
// no matching line means no file. True when the file was written.
bool WriteRegistrationFile(const std::wstring& exportFile, const std::wstring& target) {
  const win::WinResult<std::optional<std::string>> read = win::ReadWholeFile(exportFile);
  if (!read || !read.value()) {
    throw std::runtime_error("Cannot read the registry export: " +
                             (read ? std::string() : WideToUtf8(win::SystemMessage(read.error().code()))));
  }
  const auto kept = KeepRegistrationLines(SplitLines(DecodeRegText(*read.value())));
  if (kept.empty()) return false;
  if (const win::WinResult<> written = win::ReplaceFileContents(target, BuildRegistrationFile(kept)); !written) {
    throw std::runtime_error(WideToUtf8(target + L": " + win::SystemMessage(written.error().code())));
  }
  return true;
}
}  // namespace

std::wstring TemporaryExportParent() { return mailclient::CheckPfadEnd(win::GetEnvVar(L"TEMP")); }

void ExportWholeBranch(ExportDialogs& dialogs) {
  if (!mailclient::IsMailClientInstalled()) {
    dialogs.ShowNotInstalled();
    return;
  }
  const auto target = dialogs.AskTargetFile(kBranchFileName);
  if (!target) return;
  const bool exported = ExportRegistryBranch(*target);
  win::ProcessPendingMessages();
  // A file kept from an earlier export is no proof of this one.
  dialogs.ShowResult(exported ? kExportDone : kBranchExportFailed);
}

void ExportRegistrationOnly(ExportDialogs& dialogs) {
  if (!mailclient::IsMailClientInstalled()) {
    dialogs.ShowNotInstalled();
    return;
  }
  const auto target = dialogs.AskTargetFile(kRegistrationFileName);
  if (!target) return;

  // reg.exe writes the export itself, so it goes into a folder of this program's own where no
  // other process can have put a link at its name. The folder is new: no leftover can pass for
  // this run's export when reg fails.
  const win::PrivateFolder folder(TemporaryExportParent(), kTemporaryExportFolderPrefix);
  const std::wstring exportFile = folder.path() + kTemporaryExportName;
  if (!ExportRegistryBranch(exportFile)) {
    dialogs.ShowResult(kRegistrationExportFailed);
    return;
  }

  std::exception_ptr failure;
  bool written = false;
  try {
    written = WriteRegistrationFile(exportFile, *target);
    win::ProcessPendingMessages();
  } catch (...) {
    failure = std::current_exception();
  }
  dialogs.ShowResult(written ? kExportDone : kRegistrationExportFailed);
  ::DeleteFileW(exportFile.c_str());
  if (failure) std::rethrow_exception(failure);
}

}  // namespace brv::registry
