/*
 * Tests on names and folders the user picked, made on the text alone except for the marker search,
 * which asks the caller's callback whether a file exists.
 */
#include "mailclient/source_checks.hpp"

#include "mailclient/path_helpers.hpp"

namespace brv::mailclient {

namespace {
// Folds A to Z only, which is enough for the two ASCII names compared and does not depend on the
// locale.
std::wstring AsciiLower(std::wstring text) {
  for (auto& c : text) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return text;
}
}  // namespace

bool IsMailClientProgramFile(const std::wstring& fileName) {
  const std::wstring lower = AsciiLower(fileName);
  return lower == L"thebat.exe" || lower == L"thebat64.exe";
}

std::wstring FileNameOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring FolderOf(const std::wstring& path) {
  // Cuts before the separator: "C:\thebat.exe" gives "C:", and a bare file name gives an empty
  // folder.
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool HasMailMarkerFile(const std::wstring& folder, const FileExistsCheck& fileExists) {
  const std::wstring base = CheckPfadEnd(folder);
  // One hit is enough; the remaining markers are then not looked up.
  for (const wchar_t* marker : kMailMarkerFiles) {
    if (fileExists(base + marker)) return true;
  }
  return false;
}

}  // namespace brv::mailclient
