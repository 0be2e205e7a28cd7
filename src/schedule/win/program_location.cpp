#include "schedule/win/program_location.hpp"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include "win/unique_handle.hpp"

namespace brv::schedule {

namespace {

std::wstring SidText(PSID sid) {
  if (!sid) return {};
  LPWSTR text = nullptr;
  if (!::ConvertSidToStringSidW(sid, &text)) return {};
  const win::UniqueLocalMem owned(text);
  return text;
}

AccessEntry EntryOf(const ACE_HEADER* header) {
  AccessEntry entry;
  entry.inheritOnly = (header->AceFlags & INHERIT_ONLY_ACE) != 0;
  switch (header->AceType) {
    // A conditional allow may apply: it counts as one. A conditional deny may not.
    case ACCESS_ALLOWED_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_ACE_TYPE: entry.kind = AceKind::Allow; break;
    case ACCESS_DENIED_ACE_TYPE: entry.kind = AceKind::Deny; break;
    default: return entry;
  }
  // Allowing and denying entries, conditional or not, begin alike: header, rights, trustee.
  const auto* ace = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header);
  entry.mask = ace->Mask;
  entry.sid = SidText(const_cast<DWORD*>(&ace->SidStart));
  return entry;
}

}  // namespace

std::optional<ObjectSecurity> ReadObjectSecurity(const std::wstring& path) {
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              &owner, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  const win::UniqueLocalMem owned(descriptor);
  ObjectSecurity security;
  security.owner = SidText(owner);
  security.hasDacl = dacl != nullptr;
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!::GetAce(dacl, i, &ace) || !ace) return std::nullopt;
    AccessEntry entry = EntryOf(static_cast<const ACE_HEADER*>(ace));
    // An entry whose trustee cannot be told cannot be judged.
    if (entry.kind != AceKind::Other && entry.sid.empty()) return std::nullopt;
    security.dacl.push_back(std::move(entry));
  }
  return security;
}

std::vector<std::wstring> PlacesOpenToOthers(const std::wstring& programPath) {
  std::wstring folder = programPath.substr(0, programPath.find_last_of(L"\\/") + 1);
  // "C:\" stays as it is; any other folder is named without its trailing backslash.
  if (folder.size() > 3) folder.pop_back();
  std::vector<std::wstring> open;
  for (const auto& [path, kind] : {std::pair{folder, ObjectKind::Folder}, std::pair{programPath, ObjectKind::File}}) {
    if (path.empty()) continue;
    const std::optional<ObjectSecurity> security = ReadObjectSecurity(path);
    if (!security || OpenToNonAdministrators(*security, kind)) open.push_back(path);
  }
  return open;
}

}  // namespace brv::schedule
