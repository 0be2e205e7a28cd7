/*
 * Reads files whole and replaces them so that a failed write leaves the old content in place. New
 * bytes go to a temporary neighbour, which is flushed and closed before it takes over the target's
 * name. Replacing reports a failure as the system's message text, and an empty optional means
 * success.
 */
#include "win/file_io.hpp"

#include <windows.h>

#include <algorithm>

#include "win/unique_handle.hpp"
#include "win/win_error.hpp"

namespace brv::win {

// Staying in the target's directory lets the final move be a rename, not a copy.
static std::wstring TempPathFor(const std::wstring& path) { return path + L".brv-new"; }

FileReadResult ReadWholeFile(const std::wstring& path) {
  FileReadResult result;
  UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    DWORD err = GetLastError();
    // A missing file is not a failure: the result keeps its initial status and has no reason text.
    if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) return result;
    result.status = FileReadResult::Status::failed;
    result.reason = SystemMessage(err);
    return result;
  }
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
      result.status = FileReadResult::Status::failed;
      result.reason = SystemMessage(GetLastError());
      // Drops what was read so far, so a failed result never carries part of a file.
      result.bytes.clear();
      return result;
    }
    if (got == 0) break;
    result.bytes.append(buffer, got);
  }
  result.status = FileReadResult::Status::ok;
  return result;
}

std::optional<std::wstring> ReplaceFileContents(const std::wstring& path, std::string_view bytes) {
  DWORD oldAttributes = GetFileAttributesW(path.c_str());
  // Refuses a read-only target before the temporary file is created.
  if (oldAttributes != INVALID_FILE_ATTRIBUTES && (oldAttributes & FILE_ATTRIBUTE_READONLY))
    return SystemMessage(ERROR_ACCESS_DENIED);

  const std::wstring temp = TempPathFor(path);
  // CREATE_ALWAYS overwrites a temporary file left by an interrupted run.
  UniqueFileHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return SystemMessage(GetLastError());

  auto fail = [&](DWORD code) -> std::optional<std::wstring> {
    // The file was opened without sharing, so it must be closed before it can be deleted.
    file.reset();
    DeleteFileW(temp.c_str());
    return SystemMessage(code);
  };
  size_t done = 0;
  while (done < bytes.size()) {
    // Writes at most 1 MiB at a time, which keeps the size within a DWORD: 2.5 MiB takes at least
    // three writes.
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr)) return fail(GetLastError());
    if (written == 0) return fail(ERROR_DISK_FULL);
    done += written;
  }
  if (!FlushFileBuffers(file.get())) return fail(GetLastError());
  // release gives up ownership, so the handle is closed once and the result of closing can be
  // checked.
  if (!CloseHandle(file.release())) return fail(GetLastError());
  if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // Saved first, because DeleteFileW may change the last error.
    DWORD err = GetLastError();
    DeleteFileW(temp.c_str());
    return SystemMessage(err);
  }
  // The replacement is a new file: carry over the marks a user may have set on the old one.
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (oldAttributes != INVALID_FILE_ATTRIBUTES && (oldAttributes & kept))
    SetFileAttributesW(path.c_str(), oldAttributes & (kept | FILE_ATTRIBUTE_ARCHIVE));
  return std::nullopt;
}

// Returns false both for a missing source and for a failed move.
bool MoveFileWithoutReplacing(const std::wstring& from, const std::wstring& to) {
  if (GetFileAttributesW(from.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists, as it must.
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_COPY_ALLOWED) != 0;
}

}  // namespace brv::win
