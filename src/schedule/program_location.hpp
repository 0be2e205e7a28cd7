#pragma once
// Whether users without administrator rights could change the program that the log-on task
// starts with the highest rights: the decision on an object's owner and access list, read by
// the Windows side (win/program_location).
#include <cstdint>
#include <string>
#include <vector>

namespace brv::schedule {

enum class AceKind { Allow, Deny, Other };

struct AccessEntry {
  AceKind kind = AceKind::Other;
  std::wstring sid;        // the trustee as text, "S-1-5-32-545"
  std::uint32_t mask = 0;  // the access rights
  bool inheritOnly = false;
};

struct ObjectSecurity {
  std::wstring owner;  // the owner's SID as text
  bool hasDacl = true;  // false: a null access list, which lets everybody do everything
  std::vector<AccessEntry> dacl;
};

enum class ObjectKind { File, Folder };

// SYSTEM, the Administrators group and TrustedInstaller; everybody else counts as a user
// without administrator rights, the user's own account included, since an unelevated process
// of that user acts with its rights.
bool IsAdministrativeSid(const std::wstring& sid);

// Whether someone other than the administrative accounts may write or append to the object,
// add to or delete from it (a folder), delete it, or change its owner or access list. The
// entries are weighed in their order, as the system weighs them for a user who belongs to every
// other trustee at once; an owner who is such a user may change the access list unless an
// OWNER RIGHTS entry says otherwise.
bool OpenToNonAdministrators(const ObjectSecurity& security, ObjectKind kind);

}  // namespace brv::schedule
