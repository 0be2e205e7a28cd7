// The restore on a real Windows file system: the shell's recycle bin, a file held open by
// another program, a process killed while unpacking, and a volume that fills up.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <random>

#include "../restore_fixture.hpp"
#include "restore/win/windows_restore_disk.hpp"

using namespace brv;
using namespace brv::catalogue;
using namespace brv::catalogue::test;

namespace {

class Restore : public ::testing::Test, public RestoreScene {
 protected:
  // The disk under test works on real files, while messages and windows come from RestoreScene, so
  // a test can read what was shown and asked without a dialog.
  WindowsRestoreDisk windowsDisk{brv::test::LocalFiles()};
};

// Gives an empty string for a variable that is unset or empty, and also for a value that doesn't
// fit. In that last case the call returns the size it needs, 1024 or more, and leaves no usable
// text in the buffer.
std::wstring Env(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = ::GetEnvironmentVariableW(name, value, 1024);
  return length && length < 1024 ? std::wstring(value, length) : L"";
}

// The same seed gives the same bytes, and random bytes hardly compress, so an archive made from
// them stays about as large as its input.
std::string Noise(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string text(size, '\0');
  for (char& c : text) c = static_cast<char>(random());
  return text;
}

}  // namespace

TEST_F(Restore, SwapsTheFoldersAndSendsThePreviousOnesToTheRecycleBin) {
  // Taken before later.tbb is added, so equality at the end also proves that the added file has
  // gone from the mail folder.
  const Tree mail = TreeOf("mail"), prog = TreeOf("prog");
  const fs::path set = MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}, {"Variable_Data.zip", "user"}});
  brv::test::Put(Path("mail/later.tbb"), "later");
  // Made read-only once it is written, so the restore has to replace a file that can't simply be
  // overwritten.
  brv::test::Put(Path("user/plugin.ini"), "changed");
  ::SetFileAttributesW(Path("user/plugin.ini").c_str(), FILE_ATTRIBUTE_READONLY);
  brv::test::Put(Path("user/keep.txt"), "stays");

  RunRestore(set, windowsDisk);

  EXPECT_EQ(messages.shown.back(), L"Backup wiederhergestellt.");
  EXPECT_EQ(TreeOf("mail"), mail);
  EXPECT_EQ(TreeOf("prog"), prog);
  EXPECT_EQ(brv::test::Get(Path("user/plugin.ini")), "old-ini");
  // Unlike mail/later.tbb, a file added to the user folder after the backup survives: that folder
  // gets its archived files back but keeps the others.
  EXPECT_EQ(brv::test::Get(Path("user/keep.txt")), "stays");
  for (const char* left : {"mail.brv-previous", "prog.brv-previous", "user.brv-previous", "mail.brv-restore",
                           "prog.brv-restore", "user.brv-restore"})
    EXPECT_FALSE(fs::exists(Path(left))) << left;
}

TEST_F(Restore, AFileHeldOpenInTheTargetLeavesEveryFolderAsItWas) {
  const fs::path set = MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}, {"Variable_Data.zip", "user"}});
  brv::test::Put(Path("mail/later.tbb"), "after the backup");
  brv::test::Put(Path("user/plugin.ini"), "changed");
  const auto before = Snapshot();
  // Another program holds the file without letting anyone share it.
  HANDLE held = ::CreateFileW(Path("user/plugin.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // A share mode of 0 makes other attempts to open, rename or delete the file fail until the
  // handle is closed.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  RunRestore(set, windowsDisk);
  ::CloseHandle(held);

  // Compared after the handle is closed, because the share mode shuts out opens from this same
  // process too.
  EXPECT_EQ(Snapshot(), before);
  EXPECT_NE(messages.shown.back().find(L"Der vorherige Stand wurde wiederhergestellt."), std::wstring::npos)
      << WideToUtf8(messages.shown.back());
  EXPECT_EQ(messages.asked.size(), 1u) << "the confirmation, and no registry question";
  EXPECT_EQ(windows.hidden, 0);
}

// The child half of the next test: restores the set it is given, slowly, until it is killed.
TEST(RestoreChild, UnpacksUntilKilled) {
  // In an ordinary run of the test program the variable is unset, so this half skips itself.
  const std::wstring set = Env(L"BRV_RESTORE_CHILD_SET");
  if (set.empty()) GTEST_SKIP() << "started only by KilledWhileUnpacking";
  const std::wstring marker = Env(L"BRV_RESTORE_CHILD_MARKER");
  RestoreScene scene;
  // The pause of 100 ms per progress call stretches the unpacking, so that the parent, which looks
  // for the marker every 50 ms, can kill it midway.
  scene.archiver_.OnFileProgress = [&](zip::TZipArchiver*, const std::wstring&, double,
                                       zip::TZipProcessOperation operation, zip::TZipProgressPhase, bool&) {
    // The archives are tested whole first; the kill is meant for the unpacking.
    if (operation != zip::TZipProcessOperation::poExtract) return;
    if (!fs::exists(marker)) brv::test::Put(marker, "unpacking");
    ::Sleep(100);
  };
  WindowsRestoreDisk disk(brv::test::LocalFiles());
  scene.RunRestore(fs::path(set), disk);
  FAIL() << "the restore ended before it was killed";
}

TEST_F(Restore, AProcessKilledWhileUnpackingLeavesItsStagingButTheFoldersIntact) {
  // 200 files of 20,000 bytes make 4,000,000 bytes of noise, enough to keep the child unpacking.
  // The index as seed makes the files differ.
  for (int i = 0; i < 200; ++i) brv::test::Put(Path("mail/Inbox/m" + std::to_string(i) + ".tbb"), Noise(20000, i));
  const fs::path set = MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}});
  brv::test::Put(Path("mail/later.tbb"), "after the backup");
  const auto before = Snapshot();
  const fs::path marker = root_ / "unpacking.txt";
  ::SetEnvironmentVariableW(L"BRV_RESTORE_CHILD_SET", set.c_str());
  ::SetEnvironmentVariableW(L"BRV_RESTORE_CHILD_MARKER", marker.c_str());
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  // Kept in a writable string because CreateProcessW may change the command line it is given. The
  // quotes hold a path with spaces together.
  std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=RestoreChild.UnpacksUntilKilled";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  // The null environment argument lets the child inherit the variables set above, so they must be
  // set before this call. The set's variable is cleared afterwards, so that the child test skips
  // itself in this process.
  ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child));
  ::SetEnvironmentVariableW(L"BRV_RESTORE_CHILD_SET", nullptr);
  // Waits at most 1200 times 50 ms, one minute, and ends as soon as the marker appears.
  for (int i = 0; i < 1200 && !fs::exists(marker); ++i) ::Sleep(50);
  const bool unpacking = fs::exists(marker);
  ::TerminateProcess(child.hProcess, 9);
  ::WaitForSingleObject(child.hProcess, 30000);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
  ASSERT_TRUE(unpacking) << "the child never started unpacking";
  // The earlier snapshot was taken without the marker, so it is removed before the next one.
  fs::remove(marker);

  auto after = Snapshot();
  EXPECT_EQ(after.count("mail.brv-restore"), 1u) << "the staging folder of the interrupted step is left";
  // Once the staging folder is taken out, the rest must match exactly, later.tbb included.
  after.erase("mail.brv-restore");
  EXPECT_EQ(after, before);
}

// Runs only when a small volume is mapped as a drive (see full_disk_wine.sh).
TEST_F(Restore, AFullDriveLeavesTheFolderAsItWas) {
  const std::wstring drive = Env(L"BRV_SMALL_DRIVE");
  if (drive.empty()) GTEST_SKIP() << "no small drive given";
  const fs::path target = fs::path(drive) / L"mail";
  fs::remove_all(target);
  fs::create_directories(target);
  brv::test::Put(target / L"current.tbb", "current mail");
  MakeTree("big", {{"noise.bin", Noise(400 * 1024, 1)}, {"more.bin", Noise(300 * 1024, 2)}});
  // The second argument is the set's own settings text, which points the mail folder at the small
  // drive instead of the scene's folder.
  const fs::path set = MakeSet({{"TB_Mails.zip", "big"}},
                               "[INFOS]\r\nTB_Mail_Dir=" + Utf8(target.wstring()) + "\r\nTB_Reg=TheBat!.reg\r\n");
  // Covers the whole drive, not just the mail folder, so leftover staging would show up as a
  // difference.
  const Tree before = zip::test::TreeOf(fs::path(drive));

  RunRestore(set, windowsDisk);  // the check sees the room is lacking
  EXPECT_NE(messages.shown.back().find(L"Auf dem Ziellaufwerk fehlt Platz"), std::wstring::npos)
      << WideToUtf8(messages.shown.back());
  EXPECT_EQ(zip::test::TreeOf(fs::path(drive)), before);

  // A volume that claimed more room than it has: the engine meets the full disk while unpacking.
  struct Boastful : WindowsRestoreDisk {
    Boastful() : WindowsRestoreDisk(brv::test::LocalFiles()) {}
    // Claims 1ull << 40, that is 1,099,511,627,776, so the check for room passes and the unpacking
    // itself has to fail.
    std::optional<VolumeSpace> SpaceFor(const std::wstring&) override { return VolumeSpace{L"v", 1ull << 40}; }
  } boastful;
  // Cleared so that the last message can't be the one from the first run.
  messages.shown.clear();
  RunRestore(set, boastful);
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_NE(messages.shown.back().find(L"Disk full!"), std::wstring::npos) << WideToUtf8(messages.shown.back());
  EXPECT_EQ(zip::test::TreeOf(fs::path(drive)), before);
  fs::remove_all(target);
}
