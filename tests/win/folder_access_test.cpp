// The access of the folders the elevated program fills, as the system reports it under Wine:
// its own folders let only administrators and the system write, and what leaves them takes
// the access of its new place.
#include "win/folder_access.hpp"

#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/codepage.hpp"
#include "support/private_folder_probe.hpp"
#include "support/scratch_folder.hpp"

namespace brv::win {
namespace {

namespace fs = std::filesystem;

// The allowed entries of the folder's list, as SID strings, and whether it is protected.
struct Access {
  // Kept in the order of the list, so comparing with a whole vector also checks the order and the
  // number of entries.
  std::vector<std::wstring> allowed;
  bool isProtected = false;
  // Stays false when the system refuses the query, which tells an unreadable folder from one that
  // has no allowing entries.
  bool read = false;
};

Access AccessOf(const std::wstring& path) {
  Access access;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                              nullptr, &descriptor) != ERROR_SUCCESS)
    return access;
  access.read = true;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ::GetSecurityDescriptorControl(descriptor, &control, &revision);
  // The flag means that the list takes no entries from the parent folder.
  access.isProtected = (control & SE_DACL_PROTECTED) != 0;
  // A null list has no entries to walk, so allowed stays empty although the query succeeded.
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    ::GetAce(dacl, i, &ace);
    // The cast further down relies on the layout of the plain allow entry, so other types, such as
    // denying ones, are passed over.
    if (static_cast<ACE_HEADER*>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    wchar_t* sid = nullptr;
    ::ConvertSidToStringSidW(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart, &sid);
    access.allowed.push_back(sid ? sid : L"?");
    ::LocalFree(sid);
  }
  ::LocalFree(descriptor);
  return access;
}

// Whether the file system keeps the access list a folder is created with; Wine's does not
// everywhere.
bool KeepsAccessLists(const std::wstring& parent) {
  const std::wstring probe = parent + L"\\probe";
  if (!CreatePrivateFolder(probe)) return false;
  const bool kept = AccessOf(probe).isProtected;
  ::RemoveDirectoryW(probe.c_str());
  return kept;
}

TEST(FolderAccess, APrivateFolderLetsOnlyAdministratorsAndTheSystemIn) {
  test::ScratchFolder scratch("access");
  if (!KeepsAccessLists(scratch.W())) GTEST_SKIP() << "this file system keeps no access lists";
  const std::wstring folder = scratch.W() + L"\\staging";
  const WinResult<> created = CreatePrivateFolder(folder);
  ASSERT_TRUE(created) << WideToUtf8(created.error().message());

  const Access access = AccessOf(folder);
  ASSERT_TRUE(access.read);
  EXPECT_TRUE(access.isProtected);
  EXPECT_EQ(access.allowed, (std::vector<std::wstring>{L"S-1-5-32-544", L"S-1-5-18"}));
  EXPECT_TRUE(test::IsPrivateFolder(folder));
  // What is made inside inherits it.
  ASSERT_TRUE(::CreateDirectoryW((folder + L"\\inner").c_str(), nullptr));
  EXPECT_EQ(AccessOf(folder + L"\\inner").allowed, (std::vector<std::wstring>{L"S-1-5-32-544", L"S-1-5-18"}));
}

TEST(FolderAccess, ATakenNameIsNeverUsed) {
  test::ScratchFolder scratch("access");
  const std::wstring folder = scratch.W() + L"\\taken";
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  const WinResult<> created = CreatePrivateFolder(folder);
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error().code(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

TEST(FolderAccess, MovedOutItTakesTheAccessOfItsNewPlaceDownTheTree) {
  test::ScratchFolder scratch("access");
  if (!KeepsAccessLists(scratch.W())) GTEST_SKIP() << "this file system keeps no access lists";
  const std::wstring staging = scratch.W() + L"\\staging";
  ASSERT_TRUE(CreatePrivateFolder(staging));
  ASSERT_TRUE(::CreateDirectoryW((staging + L"\\sub").c_str(), nullptr));
  // The user's folder has an entry of its own for everyone, beside what it inherits.
  const std::wstring previous = scratch.W() + L"\\previous";
  PSECURITY_DESCRIPTOR userDescriptor = nullptr;
  ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;OICI;FA;;;WD)", SDDL_REVISION_1,
                                                                     &userDescriptor, nullptr));
  SECURITY_ATTRIBUTES security{sizeof security, userDescriptor, FALSE};
  ASSERT_TRUE(::CreateDirectoryW(previous.c_str(), &security));
  ::LocalFree(userDescriptor);
  const std::wstring target = scratch.W() + L"\\target";
  ASSERT_TRUE(::MoveFileExW(staging.c_str(), target.c_str(), 0));
  ASSERT_TRUE(test::IsPrivateFolder(target)) << "a move alone keeps the private list";

  ASSERT_TRUE(TakeAccessOfPlace(target, previous));

  const Access top = AccessOf(target);
  EXPECT_FALSE(top.isProtected);
  EXPECT_FALSE(test::IsPrivateFolder(target));
  EXPECT_NE(std::find(top.allowed.begin(), top.allowed.end(), L"S-1-1-0"), top.allowed.end());
  EXPECT_FALSE(test::IsPrivateFolder(target + L"\\sub")) << "the inside follows";
}

// This process's user as a SID string.
std::wstring ProcessUser() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size);
  std::wstring text;
  if (size && ::GetTokenInformation(token, TokenUser, user.data(), size, &size)) {
    wchar_t* sid = nullptr;
    if (::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid)) text = sid;
    ::LocalFree(sid);
  }
  ::CloseHandle(token);
  return text;
}

TEST(FolderAccess, AFolderMadeForTheUserLetsTheUserWriteDownTheTree) {
  test::ScratchFolder scratch("access");
  if (!KeepsAccessLists(scratch.W())) GTEST_SKIP() << "this file system keeps no access lists";
  // As a restore leaves it: made private, moved into place, given the access of its place.
  const std::wstring folder = scratch.W() + L"\\made";
  ASSERT_TRUE(CreatePrivateFolder(folder));
  ASSERT_TRUE(::CreateDirectoryW((folder + L"\\sub").c_str(), nullptr));
  const std::wstring user = ProcessUser();
  ASSERT_FALSE(user.empty());

  ASSERT_TRUE(LetDesktopUserModify(folder));

  // Under the tests the desktop's user and this process's are one.
  const Access top = AccessOf(folder);
  EXPECT_NE(std::find(top.allowed.begin(), top.allowed.end(), user), top.allowed.end());
  EXPECT_FALSE(test::IsPrivateFolder(folder));
  EXPECT_FALSE(test::IsPrivateFolder(folder + L"\\sub")) << "the inside follows";
}

}  // namespace
}  // namespace brv::win
