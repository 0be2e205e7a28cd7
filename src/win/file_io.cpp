#include "win/file_io.hpp"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "win/new_file.hpp"
#include "win/unique_handle.hpp"
#include "win/win_error.hpp"

namespace brv::win {

// Staying in the target's directory lets the final move be a rename, not a copy.
static std::wstring TempPathFor(const std::wstring& path) { return path + L".brv-new"; }

WinResult<std::optional<std::string>> ReadWholeFile(const std::wstring& path) {
  const std::wstring what = L"Reading " + path;
  UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    DWORD err = GetLastError();
    if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) return std::optional<std::string>();
    return WinError(what, err);
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) return WinError(what, GetLastError());
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  return std::optional<std::string>(std::move(bytes));
}

WinResult<> ReplaceFileContents(const std::wstring& path, std::string_view bytes) {
  const std::wstring what = L"Writing " + path;
  DWORD oldAttributes = GetFileAttributesW(path.c_str());
  if (oldAttributes != INVALID_FILE_ATTRIBUTES && (oldAttributes & FILE_ATTRIBUTE_READONLY))
    return WinError(what, ERROR_ACCESS_DENIED);

  // The neighbour is made anew, never written through a link someone put at its name.
  const std::wstring temp = TempPathFor(path);
  WinResult<UniqueFileHandle> created = ReplaceWithNewFile(temp);
  if (!created) return WinError(what, created.error().code());
  UniqueFileHandle file = std::move(created.value());

  auto fail = [&](DWORD code) -> WinResult<> {
    file.reset();
    DeleteFileW(temp.c_str());
    return WinError(what, code);
  };
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr)) return fail(GetLastError());
    if (written == 0) return fail(ERROR_DISK_FULL);
    done += written;
  }
  if (!FlushFileBuffers(file.get())) return fail(GetLastError());
  if (!CloseReportingFailure(file)) return fail(GetLastError());
  if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DWORD err = GetLastError();
    DeleteFileW(temp.c_str());
    return WinError(what, err);
  }
  // The replacement is a new file: carry over the marks a user may have set on the old one.
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (oldAttributes != INVALID_FILE_ATTRIBUTES && (oldAttributes & kept))
    SetFileAttributesW(path.c_str(), oldAttributes & (kept | FILE_ATTRIBUTE_ARCHIVE));
  return {};
}

WinResult<> MoveFileWithoutReplacing(const std::wstring& from, const std::wstring& to) {
  const std::wstring what = L"Moving " + from + L" to " + to;
  if (GetFileAttributesW(from.c_str()) == INVALID_FILE_ATTRIBUTES) return WinError(what, GetLastError());
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists, as it must.
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_COPY_ALLOWED)) return WinError(what, GetLastError());
  return {};
}

FileReadResult ForFileStore(WinResult<std::optional<std::string>> read) {
  FileReadResult result;
  if (!read) {
    result.status = FileReadResult::Status::failed;
    result.reason = SystemMessage(read.error().code());
  } else if (read.value()) {
    result.status = FileReadResult::Status::ok;
    result.bytes = std::move(*read.value());
  }
  return result;
}

std::optional<std::wstring> ForFileStore(const WinResult<>& replaced) {
  if (replaced) return std::nullopt;
  return SystemMessage(replaced.error().code());
}

}  // namespace brv::win
