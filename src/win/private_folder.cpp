#include "win/private_folder.hpp"

#include <windows.h>

#include "win/folder_access.hpp"
#include "win/unique_handle.hpp"
#include "win/win_error.hpp"

namespace brv::win {

namespace {

constexpr int kAttempts = 100;

}  // namespace

PrivateFolder::PrivateFolder(const std::wstring& parent, const std::wstring& prefix) {
  std::wstring base = parent;
  if (!base.empty() && base.back() != L'\\') base += L'\\';
  const unsigned long long seed = ::GetTickCount64() ^ (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32);
  DWORD error = ERROR_ALREADY_EXISTS;
  for (int attempt = 0; attempt < kAttempts && path_.empty(); ++attempt) {
    // The name need not be secret: a name that exists already, as folder or as link, is never used.
    const std::wstring candidate = base + prefix + std::to_wstring(seed + static_cast<unsigned>(attempt));
    const WinResult<> created = CreatePrivateFolder(candidate);
    if (created) {
      path_ = candidate + L"\\";
    } else if ((error = created.error().code()) != ERROR_ALREADY_EXISTS) {
      break;
    }
  }
  if (path_.empty()) throw WinError(L"Creating a private folder in " + base, error);
}

PrivateFolder::~PrivateFolder() {
  // Only files are put into the folder; nobody else can have added anything.
  WIN32_FIND_DATAW found{};
  UniqueFindHandle search(::FindFirstFileW((path_ + L"*").c_str(), &found));
  if (search) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        const std::wstring file = path_ + found.cFileName;
        ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(file.c_str());
      }
    } while (::FindNextFileW(search.get(), &found));
  }
  search.reset();
  ::RemoveDirectoryW(path_.c_str());
}

}  // namespace brv::win
