#include "catalogue/set_state.hpp"

#include <cwctype>

namespace brv::catalogue {

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

std::wstring VolumeRoot(const std::wstring& path) {
  if (path.size() >= 2 && std::iswalpha(path[0]) && path[1] == L':') {
    if (path.size() > 2 && !IsSeparator(path[2])) return {};  // "D:folder" depends on D:'s current folder
    return path.substr(0, 2) + L'\\';
  }
  if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return {};
  // \\server\share\...: the server and the share, both named.
  const size_t server = path.find_first_of(L"\\/", 2);
  if (server == std::wstring::npos || server == 2) return {};
  const size_t share = path.find_first_of(L"\\/", server + 1);
  const std::wstring root = path.substr(0, share);
  if (root.size() == server + 1) return {};
  return root + L'\\';
}

SetState InspectSet(CatalogueDisk& disk, const std::wstring& folder) {
  if (!disk.FolderExists(folder)) {
    // An unplugged backup disk or a sleeping share says nothing about the sets on it.
    const std::wstring root = VolumeRoot(folder);
    return !root.empty() && !disk.VolumeReachable(root) ? SetState::Unavailable : SetState::Vanished;
  }
  const std::wstring description = CheckPfadEnd(folder) + kDescriptionFileName;
  if (!disk.FileExists(description)) return SetState::Damaged;
  if (!disk.DescriptionValue(description, kRegistryStepKey)) return SetState::Incomplete;
  return SetState::Complete;
}

namespace {

bool SameFileName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

}  // namespace

bool IsDeletableSetFolder(const std::wstring& folder, const std::wstring& setName) {
  const std::wstring path = WithoutTrailingBackslash(folder);
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos || slash == 0) return false;
  const std::wstring parent = path.substr(0, slash);
  if (parent.find_first_not_of(L"\\/") == std::wstring::npos) return false;  // "\\x" below a bare "\\"
  return !setName.empty() && SameFileName(path.substr(slash + 1), setName);
}

}  // namespace brv::catalogue
