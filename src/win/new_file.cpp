#include "win/new_file.hpp"

namespace brv::win {

namespace {

constexpr int kAttempts = 3;

}  // namespace

WinResult<> RemoveNameNotFollowing(const std::wstring& path) {
  const std::wstring what = L"Removing " + path;
  // Opened as the name itself: a link is not followed, so its target is neither changed nor removed.
  UniqueFileHandle name(::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!name) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    return WinError(what, error);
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
  if (!::SetFileInformationByHandle(name.get(), FileDispositionInfo, &disposition, sizeof disposition))
    return WinError(what, ::GetLastError());
  name.reset();
  // Another process that holds the name open keeps it until it lets go.
  if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return WinError(what, ERROR_FILE_EXISTS);
  return {};
}

WinResult<UniqueFileHandle> CreateNewFile(const std::wstring& path) {
  UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) return WinError(L"Creating " + path, ::GetLastError());
  return file;
}

WinResult<UniqueFileHandle> ReplaceWithNewFile(const std::wstring& path) {
  WinResult<UniqueFileHandle> file = WinError(L"Creating " + path, ERROR_FILE_EXISTS);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // Whatever stays at the name, CreateNewFile refuses it and says so.
    (void)RemoveNameNotFollowing(path);
    file = CreateNewFile(path);
    if (file) return file;
    const DWORD error = file.error().code();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return file;
  }
  return file;
}

}  // namespace brv::win
