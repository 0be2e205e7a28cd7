#include "app/win/language_files.hpp"

#include "lang/language_switch.hpp"
#include "win/new_file.hpp"
#include "win/unique_handle.hpp"

namespace brv {

bool SaveResourceToFile(LPCWSTR resourceType, const std::wstring& resourceName, const std::wstring& fileName) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC found = ::FindResourceW(module, resourceName.c_str(), resourceType);
  if (!found) return false;
  const void* bytes = ::LockResource(::LoadResource(module, found));
  const DWORD size = ::SizeofResource(module, found);
  // TEMP is open to every process of the user: the file is made anew, never written through a
  // link put at its name, and a read-only file there is replaced as well.
  win::WinResult<win::UniqueFileHandle> file = win::ReplaceWithNewFile(fileName);
  if (!file) return false;
  DWORD written = 0;
  return bytes && ::WriteFile(file.value().get(), bytes, size, &written, nullptr) && written == size;
}

void WriteBuiltinLanguageFiles(const std::wstring& tempValue) {
  // Earlier edits never survive a start: the files are always replaced.
  for (auto [code, resource] : {std::pair{1, L"English"}, std::pair{0, L"Deutsch"}}) {
    const std::wstring path = lang::LanguageFilePath(tempValue, code);
    SaveResourceToFile(MAKEINTRESOURCEW(10) /* RT_RCDATA */, resource, path);
  }
}

void DeleteLanguageFiles(const std::wstring& tempValue) {
  // Failures to delete are of no consequence to anyone.
  ::DeleteFileW(lang::LanguageFilePath(tempValue, 1).c_str());
  ::DeleteFileW(lang::LanguageFilePath(tempValue, 0).c_str());
}

}  // namespace brv
