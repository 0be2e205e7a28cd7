/*
 * Decides from owner and access list whether someone other than an administrative account could
 * change a file or folder. The cases are built from SID strings and access masks in memory, so no
 * real file is touched and the result does not depend on the machine. Most start from the list
 * ProgramFiles returns and add one entry, so that this entry or the owner accounts for the answer.
 * A second test fixes which SIDs count as administrative.
 */
#include "schedule/program_location.hpp"

#include <gtest/gtest.h>

namespace brv::schedule {
namespace {

// SIDs in text form, as the entries carry them. The first three are the administrative ones; the
// others must not be taken for such.
constexpr wchar_t kSystem[] = L"S-1-5-18";
constexpr wchar_t kAdmins[] = L"S-1-5-32-544";
constexpr wchar_t kInstaller[] = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
constexpr wchar_t kUsers[] = L"S-1-5-32-545";
constexpr wchar_t kAuthenticated[] = L"S-1-5-11";
constexpr wchar_t kEveryone[] = L"S-1-1-0";
constexpr wchar_t kInteractive[] = L"S-1-5-4";
// An ordinary account, used both as the owner and in entries.
constexpr wchar_t kMe[] = L"S-1-5-21-1111-2222-3333-1001";
constexpr wchar_t kOwnerRights[] = L"S-1-3-4";
constexpr wchar_t kCreatorOwner[] = L"S-1-3-0";
constexpr wchar_t kAppPackages[] = L"S-1-15-2-1";

constexpr std::uint32_t kFullControl = 0x001F01FF;
constexpr std::uint32_t kReadExecute = 0x001200A9;
// Lacks 0x00040000 and 0x00080000, which kFullControl contains, so changing the access list and
// taking ownership have cases of their own.
constexpr std::uint32_t kModify = 0x001301BF;
constexpr std::uint32_t kGenericAll = 0x10000000;

// An inherit-only entry is merely passed on to children and has no effect on the object that
// carries it.
AccessEntry Allow(const wchar_t* sid, std::uint32_t mask, bool inheritOnly = false) {
  return {AceKind::Allow, sid, mask, inheritOnly};
}
AccessEntry Deny(const wchar_t* sid, std::uint32_t mask) { return {AceKind::Deny, sid, mask, false}; }

// Program Files as Windows sets it up.
std::vector<AccessEntry> ProgramFiles() {
  // The broad rights for CREATOR OWNER and the 0xA0000000 for Users are inherit-only, and Users
  // otherwise get read and execute, so this list alone counts as closed.
  return {Allow(kInstaller, kFullControl), Allow(kSystem, kModify), Allow(kSystem, kGenericAll, true),
          Allow(kAdmins, kModify),        Allow(kAdmins, kGenericAll, true), Allow(kUsers, kReadExecute),
          Allow(kUsers, 0xA0000000, true), Allow(kCreatorOwner, kGenericAll, true), Allow(kAppPackages, kReadExecute)};
}

struct Case {
  const char* name;
  // The owner, whether an access list exists at all, and its entries. The flag separates a missing
  // list, which admits everybody, from an empty one, which admits nobody.
  ObjectSecurity security;
  // The same bit can mean different things: 0x0040 lets children be deleted on a folder and counts
  // as open there, but on a file it is no write.
  ObjectKind kind;
  bool open;
};

TEST(ProgramLocation, OnlyAdministrativeAccountsMayChangeTheProgram) {
  // The extra entry goes to the end, behind those already there. The position matters, because the
  // order decides between allow and deny.
  auto with = [](std::vector<AccessEntry> entries, AccessEntry extra) {
    entries.push_back(extra);
    return entries;
  };
  // An ordinary owner makes the object open even against a deny entry, because Windows lets an
  // owner change the access list. An OWNER RIGHTS entry takes the place of that right: with
  // kReadExecute the object is closed, with kModify it stays open. For an administrative owner the
  // same entry changes nothing.
  const Case cases[] = {
      {"Program Files folder", {kInstaller, true, ProgramFiles()}, ObjectKind::Folder, false},
      {"Program Files file", {kAdmins, true, ProgramFiles()}, ObjectKind::File, false},
      {"the user's Downloads folder", {kMe, true, {Allow(kSystem, kFullControl), Allow(kAdmins, kFullControl), Allow(kMe, kFullControl)}},
       ObjectKind::Folder, true},
      {"Users may modify", {kAdmins, true, with(ProgramFiles(), Allow(kUsers, kModify))}, ObjectKind::Folder, true},
      {"Authenticated Users may add files", {kAdmins, true, with(ProgramFiles(), Allow(kAuthenticated, 0x0002))},
       ObjectKind::Folder, true},
      {"Everyone may append to the file", {kAdmins, true, with(ProgramFiles(), Allow(kEveryone, 0x0004))}, ObjectKind::File,
       true},
      {"Interactive may delete children", {kAdmins, true, with(ProgramFiles(), Allow(kInteractive, 0x0040))},
       ObjectKind::Folder, true},
      {"execute on a file is no write", {kAdmins, true, with(ProgramFiles(), Allow(kEveryone, 0x0040 | 0x0020))},
       ObjectKind::File, false},
      {"the user may delete the file", {kAdmins, true, with(ProgramFiles(), Allow(kMe, 0x00010000))}, ObjectKind::File, true},
      {"Users may change the access list", {kAdmins, true, with(ProgramFiles(), Allow(kUsers, 0x00040000))},
       ObjectKind::File, true},
      {"Users may take ownership", {kAdmins, true, with(ProgramFiles(), Allow(kUsers, 0x00080000))}, ObjectKind::File,
       true},
      {"generic write", {kAdmins, true, with(ProgramFiles(), Allow(kUsers, 0x40000000))}, ObjectKind::File, true},
      {"another account, not an administrator", {kAdmins, true, with(ProgramFiles(), Allow(L"S-1-5-21-9-9-9-1002", kModify))},
       ObjectKind::File, true},
      {"an inherit-only entry grants nothing here", {kAdmins, true, with(ProgramFiles(), Allow(kUsers, kFullControl, true))},
       ObjectKind::Folder, false},
      {"CREATOR OWNER stands for someone only when inherited",
       {kAdmins, true, with(ProgramFiles(), Allow(kCreatorOwner, kFullControl))}, ObjectKind::Folder, false},
      {"a deny before the allow wins",
       {kAdmins, true, {Allow(kAdmins, kFullControl), Deny(kEveryone, 0x000D0156), Allow(kUsers, kModify)}},
       ObjectKind::File, false},
      {"a deny after the allow comes too late",
       {kAdmins, true, {Allow(kAdmins, kFullControl), Allow(kUsers, kModify), Deny(kEveryone, 0x000D0156)}},
       ObjectKind::File, true},
      {"a deny on the administrators does not stop a user",
       {kAdmins, true, {Deny(kAdmins, kFullControl), Allow(kUsers, kModify)}}, ObjectKind::File, true},
      {"a user as owner may change the access list", {kMe, true, ProgramFiles()}, ObjectKind::File, true},
      {"even when the entries deny it him", {kMe, true, with({Deny(kMe, 0x00040000)}, Allow(kAdmins, kFullControl))},
       ObjectKind::File, true},
      {"OWNER RIGHTS read-only takes that from a user owner",
       {kMe, true, with(ProgramFiles(), Allow(kOwnerRights, kReadExecute))}, ObjectKind::File, false},
      {"OWNER RIGHTS with write, a user owner", {kMe, true, with(ProgramFiles(), Allow(kOwnerRights, kModify))},
       ObjectKind::File, true},
      {"OWNER RIGHTS with write, an administrative owner",
       {kAdmins, true, with(ProgramFiles(), Allow(kOwnerRights, kModify))}, ObjectKind::File, false},
      {"a null access list lets everybody in", {kAdmins, false, {}}, ObjectKind::Folder, true},
      {"an empty access list lets nobody in", {kAdmins, true, {}}, ObjectKind::Folder, false},
      {"SIDs compared without regard to case", {kAdmins, true, {Allow(L"s-1-5-32-544", kFullControl)}}, ObjectKind::File,
       false},
      {"entries of other kinds are passed over", {kAdmins, true, {{AceKind::Other, kUsers, kFullControl, false}}},
       ObjectKind::File, false},
  };
  // In the deny cases, removing the bits of 0x000D0156 from kModify leaves 0x001200A9, which is
  // kReadExecute, so nothing that changes the file remains. When the deny comes after the allow,
  // the rights are already granted and the answer is open.
  for (const Case& c : cases) EXPECT_EQ(OpenToNonAdministrators(c.security, c.kind), c.open) << c.name;
}

TEST(ProgramLocation, TheAdministrativeAccountsAreSystemAdministratorsAndTheInstaller) {
  for (const wchar_t* sid : {kSystem, kAdmins, kInstaller}) EXPECT_TRUE(IsAdministrativeSid(sid)) << sid;
  // S-1-5-32-5440 begins with the administrators' SID, so a comparison by prefix would wrongly
  // accept it. The empty string is no administrator either.
  for (const wchar_t* sid : {kUsers, kAuthenticated, kEveryone, kInteractive, kMe, kOwnerRights, kAppPackages,
                             L"S-1-5-32-5440", L"S-1-5-1", L""}) {
    EXPECT_FALSE(IsAdministrativeSid(sid)) << sid;
  }
}

}  // namespace
}  // namespace brv::schedule
