/*
 * Builds and applies access lists at three moments: when a folder is created, after a tree has
 * been moved, and when the desktop's user needs more rights. Creation uses a fixed list; the other
 * two functions read an existing list, derive a new one and set it by path. A list that was read
 * points into a descriptor the system allocated, so the UniqueLocalMem around that must outlive
 * the list's last use.
 */
#include "win/folder_access.hpp"

#include <aclapi.h>
#include <sddl.h>

#include <vector>

#include "win/unique_handle.hpp"

namespace brv::win {

namespace {

// The entries of `dacl` that were set on the object itself, not inherited from its parent.
std::vector<BYTE> ExplicitEntries(PACL dacl) {
  // Works in two passes: the first collects pointers into `dacl` and sums the sizes, the second
  // copies, so `dacl` must stay allocated until the return. A null `dacl` gives a valid list
  // without entries.
  std::vector<void*> kept;
  DWORD size = sizeof(ACL);
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!::GetAce(dacl, i, &ace)) continue;
    const auto* header = static_cast<ACE_HEADER*>(ace);
    if (header->AceFlags & INHERITED_ACE) continue;
    kept.push_back(ace);
    // With the 8-byte header, two kept entries of 24 and 20 bytes make 52.
    size += header->AceSize;
  }
  std::vector<BYTE> acl(size);
  auto* out = reinterpret_cast<PACL>(acl.data());
  ::InitializeAcl(out, size, ACL_REVISION);
  // MAXDWORD appends at the end, so the entries keep their order, on which the outcome of denials
  // and grants depends.
  for (void* ace : kept)
    ::AddAce(out, ACL_REVISION, MAXDWORD, ace, static_cast<ACE_HEADER*>(ace)->AceSize);
  return acl;
}

}  // namespace

WinResult<> CreatePrivateFolder(const std::wstring& folder) {
  const std::wstring what = L"Creating the folder " + folder;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(kPrivateFolderAccess, SDDL_REVISION_1, &descriptor,
                                                              nullptr))
    return WinError(what, ::GetLastError());
  const UniqueLocalMem owned(descriptor);
  SECURITY_ATTRIBUTES security{sizeof security, descriptor, FALSE};
  // The list is in place from the moment the folder exists, with no interval of inherited access.
  // The error code is read before `owned` frees the descriptor.
  if (!::CreateDirectoryW(folder.c_str(), &security)) return WinError(what, ::GetLastError());
  return {};
}

WinResult<> TakeAccessOfPlace(const std::wstring& path, const std::wstring& like) {
  PACL likeDacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  bool isProtected = false;
  // An empty or unreadable `like` leaves likeDacl null, and the path then gets inherited entries
  // only.
  if (!like.empty() && ::GetNamedSecurityInfoW(like.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                               nullptr, &likeDacl, nullptr, &descriptor) == ERROR_SUCCESS) {
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (::GetSecurityDescriptorControl(descriptor, &control, &revision)) isProtected = (control & SE_DACL_PROTECTED) != 0;
  }
  const UniqueLocalMem owned(descriptor);
  // A protected list without entries would shut everyone out; such a folder gets its parent's.
  std::vector<BYTE> acl = ExplicitEntries(likeDacl);
  if (reinterpret_cast<PACL>(acl.data())->AceCount == 0) isProtected = false;
  const SECURITY_INFORMATION info =
      DACL_SECURITY_INFORMATION | (isProtected ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
  // The system carries the inherited entries down to everything inside the tree.
  const DWORD result = ::SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT, info, nullptr,
                                               nullptr, reinterpret_cast<PACL>(acl.data()), nullptr);
  if (result != ERROR_SUCCESS) return WinError(L"Setting the access of " + path, result);
  return {};
}

namespace {

// The user token of the desktop shell's process, else of this process.
std::vector<BYTE> DesktopUser() {
  std::vector<BYTE> user;
  auto read = [&user](HANDLE process) {
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &raw)) return false;
    const UniqueKernelHandle token(raw);
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (!size) return false;
    // TOKEN_USER points to a SID inside this same buffer: the vector may be moved, but a copy's
    // pointer would still lead into the old one.
    user.resize(size);
    return ::GetTokenInformation(token.get(), TokenUser, user.data(), size, &size) != 0;
  };
  DWORD shellProcess = 0;
  if (HWND shell = ::GetShellWindow()) ::GetWindowThreadProcessId(shell, &shellProcess);
  if (shellProcess) {
    // An elevated process can run under another account than the desktop does, so the shell's
    // token is tried first.
    const UniqueKernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, shellProcess));
    if (process && read(process.get())) return user;
  }
  // A failed read can leave a sized buffer behind, while the caller takes only an empty one as
  // failure.
  if (!read(::GetCurrentProcess())) user.clear();
  return user;
}

}  // namespace

bool LetDesktopUserModify(const std::wstring& path) {
  const std::vector<BYTE> user = DesktopUser();
  if (user.empty()) return false;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                              nullptr, &descriptor) != ERROR_SUCCESS)
    return false;
  const UniqueLocalMem owned(descriptor);
  EXPLICIT_ACCESSW access{};
  // WRITE_DAC and WRITE_OWNER are left out, so this entry does not let the user change the access
  // list or the owner.
  access.grfAccessPermissions = FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;
  // GRANT_ACCESS adds to what the user already has; SET_ACCESS would replace it.
  access.grfAccessMode = GRANT_ACCESS;
  access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
  access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  access.Trustee.TrusteeType = TRUSTEE_IS_USER;
  access.Trustee.ptstrName = static_cast<LPWSTR>(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
  PACL merged = nullptr;
  if (::SetEntriesInAclW(1, &access, dacl, &merged) != ERROR_SUCCESS) return false;
  const UniqueLocalMem mergedOwned(merged);
  // The system carries the new entry down to everything inside the folder.
  return ::SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT,
                                 DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                 merged, nullptr) == ERROR_SUCCESS;
}

}  // namespace brv::win
