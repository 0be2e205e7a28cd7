#include "mailclient/path_helpers.hpp"

namespace brv::mailclient {

namespace {
constexpr std::wstring_view kEllipsis = L"...\\";
constexpr std::wstring_view kRootedEllipsis = L"\\...\\";

// Cuts the first folder off a folder part, leaving an ellipsis in its place.
std::wstring CutFirstFolder(std::wstring folders) {
  if (folders == L"\\") return {};
  const bool rooted = !folders.empty() && folders.front() == L'\\';
  if (rooted) folders.erase(0, 1);
  if (!folders.empty() && folders.front() == L'.') folders.erase(0, kEllipsis.size());
  const auto slash = folders.find(L'\\');
  folders = slash == std::wstring::npos ? std::wstring() : std::wstring(kEllipsis) + folders.substr(slash + 1);
  if (rooted) folders.insert(0, 1, L'\\');
  return folders;
}
}  // namespace

std::wstring ShortenPath(const std::wstring& path, const TextWidth& width, int maxWidth) {
  std::wstring result = path;
  const auto split = path.find_last_of(L"\\:");
  std::wstring folders = split == std::wstring::npos ? std::wstring() : path.substr(0, split + 1);
  const std::wstring name = split == std::wstring::npos ? path : path.substr(split + 1);
  std::wstring drive;
  if (folders.size() >= 2 && folders[1] == L':') {
    drive = folders.substr(0, 2);
    folders.erase(0, 2);
  }
  // Every pass shortens the folder part or drops the drive, so the loop ends; the bound is a
  // second line of defence against a folder name that the cutting cannot shrink.
  for (std::size_t pass = 0; pass <= path.size() + 2 && (!folders.empty() || !drive.empty()) &&
                             width(result) > maxWidth;
       ++pass) {
    if (folders == kRootedEllipsis) {
      drive.clear();
      folders = kEllipsis;
    } else if (folders.empty()) {
      drive.clear();
    } else {
      folders = CutFirstFolder(folders);
    }
    result = drive + folders + name;
  }
  return result;
}

}  // namespace brv::mailclient
