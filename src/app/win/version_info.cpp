#include "app/win/version_info.hpp"

#include <windows.h>

#include "app/version_resource.hpp"
#include "win/unique_handle.hpp"

namespace brv {

std::wstring GetFileVersionText(const std::wstring& path) {
  // Mapped as resources only: no code of the file runs, and nothing else is loaded for it.
  const win::UniqueModule owned(
      ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  HMODULE file = owned.get();
  if (!file) return {};
  std::wstring text;
  if (HRSRC found = ::FindResourceW(file, MAKEINTRESOURCEW(VS_VERSION_INFO), MAKEINTRESOURCEW(16))) {
    HGLOBAL loaded = ::LoadResource(file, found);
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    if (data) {
      if (auto version = FixedFileVersion(static_cast<const unsigned char*>(data), ::SizeofResource(file, found))) {
        text = VersionText(*version);
      }
    }
  }
  return text;
}

std::wstring RunningProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A cut-off path returns the full buffer size, so only a smaller count proves that it fitted;
    // otherwise the buffer doubles, from 260 to 520 and so on.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring RunningProgramFolder() {
  std::wstring path = RunningProgramPath();
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace brv
