#pragma once
// Test helper on Windows: whether a folder's access list lets nobody but administrators and the
// system write into it, as the program's own working folders must.
#include <windows.h>
#include <aclapi.h>

#include <string>

namespace brv::test {

inline bool IsPrivateFolder(const std::wstring& folder) {
  constexpr DWORD kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                                 FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                              nullptr, &descriptor) != ERROR_SUCCESS)
    return false;
  bool onlyAdministrators = dacl != nullptr;  // no list at all lets everyone in
  for (DWORD i = 0; onlyAdministrators && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!::GetAce(dacl, i, &ace)) {
      onlyAdministrators = false;
      break;
    }
    if (static_cast<ACE_HEADER*>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    PSID sid = &allowed->SidStart;
    if ((allowed->Mask & kWriteRights) && !::IsWellKnownSid(sid, WinBuiltinAdministratorsSid) &&
        !::IsWellKnownSid(sid, WinLocalSystemSid))
      onlyAdministrators = false;
  }
  ::LocalFree(descriptor);
  return onlyAdministrators;
}

}  // namespace brv::test
