#include "registry/win/reg_tool.hpp"

#include <windows.h>

#include "win/environment.hpp"
#include "win/file_io.hpp"
#include "win/new_file.hpp"
#include "win/private_folder.hpp"
#include "win/win_error.hpp"
#include "registry/reg_text.hpp"
#include "registry/win/run_and_wait.hpp"
#include "win/system.hpp"
#include "win/unique_handle.hpp"

namespace brv::registry {

namespace {
// From the system folder by full path, so that no reg.exe elsewhere on the search path is run.
std::wstring RegTool() { return win::SystemFolder() + L"\\reg.exe"; }

constexpr int kNameAttempts = 100;
constexpr wchar_t kImportFolderPrefix[] = L"brv-import-";
constexpr wchar_t kPrivateExportPrefix[] = L"brv-export-";

// A new, empty file beside `target` that nobody else prepared: created here or not used.
std::wstring ReserveFileBeside(const std::wstring& target) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    // Adding the attempt number changes the name even when two attempts fall into the same clock
    // tick.
    const std::wstring name = target + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(::GetTickCount64() + static_cast<ULONGLONG>(attempt)) + L".part";
    win::UniqueFileHandle file(::CreateFileW(
        name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return name;
    // Only a taken name is worth another try; other errors, such as a missing folder, would not go
    // away with a new number.
    if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return L"";
}

// An export begins with the tool's header line; an empty or cut-off file does not.
bool HoldsAnExport(const std::wstring& file) {
  const win::WinResult<std::optional<std::string>> read = win::ReadWholeFile(file);
  if (!read || !read.value()) return false;
  const auto lines = SplitLines(DecodeRegText(*read.value()));
  if (lines.empty()) return false;
  return lines.front().rfind(L"Windows Registry Editor Version", 0) == 0 || lines.front() == L"REGEDIT4";
}
}  // namespace

bool ExportRegistryBranch(const std::wstring& target) {
  const std::wstring part = ReserveFileBeside(target);
  if (part.empty()) return false;
  // The reserved file already exists, so without /y the tool would ask before overwriting it, in a
  // window nobody sees.
  const auto exitCode =
      RunAndWait(RegTool(), L"export " + QuoteArgument(kMailClientBranch) + L" " + QuoteArgument(part) + L" /y");
  // An absent exit code is unequal to 0, so a time-out or a failed start ends the chain before the
  // target is touched.
  const bool exported = exitCode == 0u && HoldsAnExport(part) &&
                        ::MoveFileExW(part.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!exported) ::DeleteFileW(part.c_str());
  return exported;
}

bool ExportRegistryBranchPrivately(const std::wstring& target) {
  const size_t slash = target.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return false;
  try {
    const win::PrivateFolder folder(target.substr(0, slash + 1), kPrivateExportPrefix);
    const std::wstring inside = folder.path() + target.substr(slash + 1);
    return ExportRegistryBranch(inside) &&
           ::MoveFileExW(inside.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  } catch (const win::WinError&) {
    return false;  // no folder of our own, no export: the caller reports the missing file
  }
}

ImportResult ImportRegistryText(const std::string& bytes) {
  try {
    const win::PrivateFolder folder(win::GetEnvVar(L"TEMP"), kImportFolderPrefix);
    const std::wstring file = folder.path() + L"import.reg";
    {
      win::WinResult<win::UniqueFileHandle> created = win::CreateNewFile(file);
      if (!created) return {ImportResult::Status::NotStarted, created.error().code()};
      const win::UniqueFileHandle out = std::move(created.value());
      DWORD written = 0;
      if (!::WriteFile(out.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
          written != bytes.size())
        return {ImportResult::Status::NotStarted, ::GetLastError()};
    }
    const std::optional<DWORD> exitCode = StartHiddenAndWait(RegTool(), L"import " + QuoteArgument(file));
    if (!exitCode) return {ImportResult::Status::TimedOut, 0};
    if (*exitCode != 0) return {ImportResult::Status::Failed, *exitCode};
    return {ImportResult::Status::Imported, 0};
  } catch (const win::WinError& e) {
    return {ImportResult::Status::NotStarted, e.code()};
  }
}

}  // namespace brv::registry
