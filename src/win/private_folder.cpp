#include "win/private_folder.hpp"

#include <windows.h>
#include <sddl.h>

#include "win/unique_handle.hpp"
#include "win/win_error.hpp"

namespace brv::win {

namespace {

// Full control for administrators and the system, inherited by everything inside, and nothing
// for anyone else: an unelevated process of the same user cannot add a name to the folder.
constexpr wchar_t kAdministratorsOnly[] = L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)";

constexpr int kAttempts = 100;

}  // namespace

PrivateFolder::PrivateFolder(const std::wstring& parent, const std::wstring& prefix) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(kAdministratorsOnly, SDDL_REVISION_1, &descriptor,
                                                              nullptr)) {
    ThrowLastError(L"Preparing a private folder");
  }
  SECURITY_ATTRIBUTES security{sizeof security, descriptor, FALSE};
  std::wstring base = parent;
  if (!base.empty() && base.back() != L'\\') base += L'\\';
  const unsigned long long seed = ::GetTickCount64() ^ (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32);
  DWORD error = ERROR_ALREADY_EXISTS;
  for (int attempt = 0; attempt < kAttempts && path_.empty(); ++attempt) {
    // The name need not be secret: a name that exists already, as folder or as link, is never used.
    const std::wstring candidate = base + prefix + std::to_wstring(seed + static_cast<unsigned>(attempt));
    if (::CreateDirectoryW(candidate.c_str(), &security)) {
      path_ = candidate + L"\\";
    } else {
      error = ::GetLastError();
      if (error != ERROR_ALREADY_EXISTS) break;
    }
  }
  ::LocalFree(descriptor);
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
