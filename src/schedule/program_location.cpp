#include "schedule/program_location.hpp"

namespace brv::schedule {

namespace {

// Access rights as the system numbers them.
constexpr std::uint32_t kWriteData = 0x0002;      // a folder: add a file
constexpr std::uint32_t kAppendData = 0x0004;     // a folder: add a subfolder
constexpr std::uint32_t kDeleteChild = 0x0040;    // a folder only; for a file it is "execute"
constexpr std::uint32_t kDelete = 0x00010000;
constexpr std::uint32_t kWriteDac = 0x00040000;
constexpr std::uint32_t kWriteOwner = 0x00080000;
constexpr std::uint32_t kGenericAll = 0x10000000;
constexpr std::uint32_t kGenericWrite = 0x40000000;
constexpr std::uint32_t kMaximumAllowed = 0x02000000;

constexpr wchar_t kOwnerRights[] = L"S-1-3-4";
// CREATOR OWNER and CREATOR GROUP stand for someone else only in entries that are inherited.
constexpr wchar_t kCreatorOwner[] = L"S-1-3-0";
constexpr wchar_t kCreatorGroup[] = L"S-1-3-1";

std::uint32_t DangerousRights(ObjectKind kind) {
  std::uint32_t rights = kWriteData | kAppendData | kDelete | kWriteDac | kWriteOwner | kGenericAll | kGenericWrite |
                         kMaximumAllowed;
  if (kind == ObjectKind::Folder) rights |= kDeleteChild;
  return rights;
}

bool SameSid(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i], y = b[i];
    if (x >= L'a' && x <= L'z') x = static_cast<wchar_t>(x - L'a' + L'A');
    if (y >= L'a' && y <= L'z') y = static_cast<wchar_t>(y - L'a' + L'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool IsAdministrativeSid(const std::wstring& sid) {
  static const wchar_t* const kAdministrative[] = {
      L"S-1-5-18",      // SYSTEM
      L"S-1-5-32-544",  // Administrators
      L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",  // TrustedInstaller
  };
  for (const wchar_t* known : kAdministrative) {
    if (SameSid(sid, known)) return true;
  }
  return false;
}

bool OpenToNonAdministrators(const ObjectSecurity& security, ObjectKind kind) {
  if (!security.hasDacl) return true;
  const std::uint32_t dangerous = DangerousRights(kind);
  const bool ownerIsUser = !security.owner.empty() && !IsAdministrativeSid(security.owner);
  bool ownerRightsListed = false;
  std::uint32_t granted = 0, denied = 0;
  for (const AccessEntry& entry : security.dacl) {
    if (entry.inheritOnly || entry.kind == AceKind::Other) continue;
    if (SameSid(entry.sid, kCreatorOwner) || SameSid(entry.sid, kCreatorGroup)) continue;
    const bool ownerRights = SameSid(entry.sid, kOwnerRights);
    if (ownerRights) ownerRightsListed = true;
    // OWNER RIGHTS applies to whoever owns the object: a user only when a user owns it.
    const bool applies = ownerRights ? ownerIsUser : !IsAdministrativeSid(entry.sid);
    if (!applies) continue;
    if (entry.kind == AceKind::Deny) {
      denied |= entry.mask & ~granted;
    } else {
      granted |= entry.mask & ~denied;
    }
  }
  // The owner may always change the access list, whatever the entries deny, unless OWNER
  // RIGHTS entries replace that.
  if (ownerIsUser && !ownerRightsListed) granted |= kWriteDac;
  return (granted & dangerous) != 0;
}

}  // namespace brv::schedule
