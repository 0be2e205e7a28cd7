#include "win/new_file.hpp"

namespace brv::win {

namespace {

constexpr int kAttempts = 3;

}  // namespace

bool RemoveNameNotFollowing(const std::wstring& path) {
  // Opened as the name itself: a link is not followed, so its target is neither changed nor removed.
  UniqueFileHandle name(::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!name) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(name.get(), &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) &&
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && info.nNumberOfLinks == 1) {
    // A read-only file of our own is still replaced. A name that shares its data with other
    // names keeps the mark: clearing it would change the other file too.
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = (info.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_NORMAL;
    ::SetFileInformationByHandle(name.get(), FileBasicInfo, &basic, sizeof basic);
  }
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  const bool removed = ::SetFileInformationByHandle(name.get(), FileDispositionInfo, &disposition, sizeof disposition);
  name.reset();
  return removed && ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

UniqueFileHandle CreateNewFile(const std::wstring& path, DWORD& error) {
  UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  error = file ? ERROR_SUCCESS : ::GetLastError();
  return file;
}

UniqueFileHandle ReplaceWithNewFile(const std::wstring& path, DWORD& error) {
  error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    RemoveNameNotFollowing(path);
    UniqueFileHandle file = CreateNewFile(path, error);
    if (file || (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)) return file;
  }
  return {};
}

}  // namespace brv::win
