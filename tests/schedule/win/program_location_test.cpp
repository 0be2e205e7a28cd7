#include "schedule/win/program_location.hpp"

#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace brv::schedule {
namespace {

// Gives `path` an owner and a protected access list written in the system's SDDL.
bool SetSecurity(const std::wstring& path, const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr)) return false;
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  PSID owner = nullptr;
  ::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
  ::GetSecurityDescriptorOwner(descriptor, &owner, &defaulted);
  const DWORD result =
      ::SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                              owner, nullptr, dacl, nullptr);
  ::LocalFree(descriptor);
  return result == ERROR_SUCCESS;
}

class ProgramPlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    folder_ = std::filesystem::path(temp) / (L"brv-places-" + std::to_wstring(::GetCurrentProcessId()));
    std::filesystem::create_directories(folder_);
    program_ = (folder_ / L"brimvault.exe").wstring();
    std::ofstream(std::filesystem::path(program_)) << "MZ";
  }
  void TearDown() override {
    // The test gave the objects back to the administrators; full control for them lets it go.
    SetSecurity(program_, L"O:BAD:P(A;;FA;;;BA)(A;;FA;;;WD)");
    SetSecurity(folder_.wstring(), L"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;WD)");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path folder_;
  std::wstring program_;
};

// Protected as Program Files is: the administrators and SYSTEM may change it, Users may read.
constexpr wchar_t kProtected[] = L"O:BAD:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;0x1200a9;;;BU)";

// Whether the system took the owner and access list: giving the administrators a file needs an
// elevated process, and Wine keeps no access lists of files.
bool Took(const std::wstring& path) {
  const std::optional<ObjectSecurity> read = ReadObjectSecurity(path);
  return read && read->owner == L"S-1-5-32-544";
}

TEST_F(ProgramPlaces, TheUsersOwnFolderAndFileAreNamed) {
  // The user's temporary folder belongs to the user, who may change all in it.
  const std::optional<ObjectSecurity> read = ReadObjectSecurity(program_);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->owner.rfind(L"S-1-5-", 0), 0u) << read->owner;
  EXPECT_FALSE(read->dacl.empty());
  EXPECT_EQ(PlacesOpenToOthers(program_), (std::vector<std::wstring>{folder_.wstring(), program_}));
}

TEST_F(ProgramPlaces, AProtectedFolderAndFileAreNotNamed) {
  if (!SetSecurity(program_, kProtected) || !SetSecurity(folder_.wstring(), kProtected) || !Took(program_) ||
      !Took(folder_.wstring())) {
    GTEST_SKIP() << "the system does not give these files to the administrators here";
  }
  const std::optional<ObjectSecurity> read = ReadObjectSecurity(program_);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->dacl.size(), 3u);
  EXPECT_EQ(read->dacl[2].sid, L"S-1-5-32-545");
  EXPECT_EQ(read->dacl[2].mask, 0x1200a9u);
  EXPECT_EQ(read->dacl[2].kind, AceKind::Allow);
  EXPECT_TRUE(PlacesOpenToOthers(program_).empty());
  ASSERT_TRUE(SetSecurity(folder_.wstring(), L"O:BAD:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;0x1301bf;;;AU)"));
  EXPECT_EQ(PlacesOpenToOthers(program_), std::vector<std::wstring>{folder_.wstring()});
  ASSERT_TRUE(SetSecurity(folder_.wstring(), kProtected));
  ASSERT_TRUE(SetSecurity(program_, L"O:BAD:P(A;;FA;;;BA)(D;;FA;;;BG)(A;;0x4;;;WD)"));
  EXPECT_EQ(PlacesOpenToOthers(program_), std::vector<std::wstring>{program_});
}

TEST_F(ProgramPlaces, AnUnreadableProgramCountsAsOpen) {
  const std::wstring missing = (folder_ / L"gone.exe").wstring();
  const std::vector<std::wstring> open = PlacesOpenToOthers(missing);
  EXPECT_NE(std::find(open.begin(), open.end(), missing), open.end());
}

}  // namespace
}  // namespace brv::schedule
