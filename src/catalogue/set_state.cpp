/*
 * Sorts a folder by tests that build on each other, so the first one failed names the state. The
 * check before a deletion is separate and works on the path text alone, without asking the disk.
 */
#include "catalogue/set_state.hpp"

#include <cwctype>

namespace brv::catalogue {

SetState InspectSet(CatalogueDisk& disk, const std::wstring& folder) {
  if (!disk.FolderExists(folder)) return SetState::Vanished;
  const std::wstring description = WithTrailingBackslash(folder) + kInfoFileName;
  if (!disk.FileExists(description)) return SetState::Damaged;
  if (!disk.DescriptionValue(description, kRegistryKey)) return SetState::Incomplete;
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
