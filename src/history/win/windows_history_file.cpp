#include "history/win/windows_history_file.hpp"

#include <windows.h>

#include "win/file_io.hpp"
#include "win/unique_handle.hpp"

namespace brv::history {

bool WindowsHistoryFiles::Append(const std::wstring& path, std::string_view bytes) {
  // A file marked read-only stays as it is, also for an elevated program.
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
  // Append-only access: every write lands at the end and nothing written before can change.
  // The program runs elevated in a folder others may write to, so a link put at the name is
  // opened as itself and refused rather than followed.
  win::UniqueFileHandle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE, FILE_SHARE_READ, nullptr,
                                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                           nullptr));
  if (!file) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file.get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
      info.nNumberOfLinks > 1)
    return false;
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(bytes.size() - done);
    if (!::WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

std::optional<uint64_t> WindowsHistoryFiles::Size(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

FileReadResult WindowsHistoryFiles::Read(const std::wstring& path) {
  return win::ForFileStore(win::ReadWholeFile(path));
}

std::optional<std::wstring> WindowsHistoryFiles::Replace(const std::wstring& path, std::string_view bytes) {
  return win::ForFileStore(win::ReplaceFileContents(path, bytes));
}

}  // namespace brv::history
