#include "schedule/win/autostart.hpp"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "schedule/autostart_path.hpp"
#include "win/file_io.hpp"
#include "win/system.hpp"
#include "win/unique_handle.hpp"

namespace brv::schedule {
namespace {

// A name of its own, so that a shortcut of the real program in the prefix stays untouched.
const wchar_t kTestApp[] = L"BrimvaultAutostartTest";

struct LinkContents {
  std::wstring target, arguments, description;
};

// COM must be initialized on the calling thread, which the fixture's com_ member takes care of.
LinkContents ReadLink(const std::wstring& linkPath) {
  win::ComPtr<IShellLinkW> link;
  EXPECT_TRUE(SUCCEEDED(
      ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void())));
  const auto file = link.query<IPersistFile>();
  EXPECT_TRUE(file && SUCCEEDED(file->Load(linkPath.c_str(), STGM_READ)));
  wchar_t buffer[1024] = {};
  LinkContents contents;
  link->GetPath(buffer, 1024, nullptr, 0);
  // Copied out before the next call overwrites the shared buffer.
  contents.target = buffer;
  link->GetArguments(buffer, 1024);
  contents.arguments = buffer;
  link->GetDescription(buffer, 1024);
  contents.description = buffer;
  return contents;
}

std::wstring OwnPath() {
  wchar_t path[MAX_PATH];
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

class Autostart : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = GetAutorunPath();
    // Has to come before the next check, since back() on an empty string is undefined.
    ASSERT_FALSE(folder_.empty());
    ASSERT_NE(folder_.back(), L'\\');
    // A fresh prefix may not have made its Startup folder yet; Windows always has one.
    ::SHCreateDirectoryExW(nullptr, folder_.c_str(), nullptr);
    link_ = ShortcutPath(folder_, kTestApp);
    ::DeleteFileW(link_.c_str());
  }
  void TearDown() override { ::DeleteFileW(link_.c_str()); }

  win::ComApartment com_;
  std::wstring folder_;
  std::wstring link_;
};

TEST_F(Autostart, TurningOnWritesAShortcutThatStartsTheProgramWithAuto) {
  EXPECT_FALSE(IsAppInRun(kTestApp));
  DoAppToRun(OwnPath(), kTestApp);
  ASSERT_TRUE(IsAppInRun(kTestApp));
  const auto contents = ReadLink(link_);
  // Windows paths ignore case, so the shell may return the target in another spelling.
  EXPECT_EQ(_wcsicmp(contents.target.c_str(), OwnPath().c_str()), 0) << contents.target;
  EXPECT_EQ(contents.arguments, L" /auto");
  EXPECT_EQ(contents.description, L"Autostart Brimvault");
}

TEST_F(Autostart, AnExistingFileIsLeftUntouchedAndCountsAsOn) {
  ASSERT_TRUE(win::ReplaceFileContents(link_, "placed by the user"));
  DoAppToRun(OwnPath(), kTestApp);
  EXPECT_TRUE(IsAppInRun(kTestApp));
  EXPECT_EQ(win::ForFileStore(win::ReadWholeFile(link_)).bytes, "placed by the user");
  DelAppFromRun(kTestApp);
  EXPECT_FALSE(win::FileExists(link_));
}

TEST_F(Autostart, TurningOffAndOnAgainPointsToTheMovedProgram) {
  DoAppToRun(L"C:\\Old Place\\brimvault.exe", kTestApp);
  // An existing file is left as it is, so the new path gets in only after the old shortcut is
  // deleted.
  DelAppFromRun(kTestApp);
  EXPECT_FALSE(IsAppInRun(kTestApp));
  // Deleting again when the file is gone changes nothing and does not fail.
  DelAppFromRun(kTestApp);
  EXPECT_FALSE(IsAppInRun(kTestApp));
  DoAppToRun(OwnPath(), kTestApp);
  EXPECT_EQ(_wcsicmp(ReadLink(link_).target.c_str(), OwnPath().c_str()), 0);
}

}  // namespace
}  // namespace brv::schedule
