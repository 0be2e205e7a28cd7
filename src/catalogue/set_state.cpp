#include "catalogue/set_state.hpp"

namespace brv::catalogue {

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

}  // namespace

// For set "a", C:\Sets\A splits into C:\Sets and A and is accepted, as case is ignored. "D:" has
// no separator and "\A" has nothing before it, so both are refused.
bool IsDeletableSetFolder(const std::wstring& folder, const std::wstring& setName) {
  const std::wstring path = WithoutTrailingBackslash(folder);
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos || slash == 0) return false;
  const std::wstring parent = path.substr(0, slash);
  if (parent.find_first_not_of(L"\\/") == std::wstring::npos) return false;  // "\\x" below a bare "\\"
  return !setName.empty() && SameFileName(path.substr(slash + 1), setName);
}

}  // namespace brv::catalogue
