// A restore process killed for real between the two renames of a swap, on a Windows file system:
// the folder is missing, and the journal it left lets the next start put everything back.
#include <gtest/gtest.h>

#include <windows.h>

#include "../restore_fixture.hpp"
#include "restore/restore_recovery.hpp"
#include "restore/restore_transaction.hpp"
#include "restore/win/windows_restore_disk.hpp"

using namespace brv;
using namespace brv::catalogue;
using namespace brv::catalogue::test;

namespace {

std::wstring Env(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = ::GetEnvironmentVariableW(name, value, 1024);
  return length && length < 1024 ? std::wstring(value, length) : L"";
}

// Stops for good right after it has moved a folder's present content aside.
class StoppingDisk : public WindowsRestoreDisk {
 public:
  StoppingDisk(std::wstring marker) : WindowsRestoreDisk(brv::test::LocalFiles()), marker_(std::move(marker)) {}
  bool Rename(const std::wstring& from, const std::wstring& to) override {
    const bool renamed = WindowsRestoreDisk::Rename(from, to);
    if (renamed && to.find(kPreviousSuffix) != std::wstring::npos) {
      brv::test::Put(fs::path(marker_), "aside");
      for (;;) ::Sleep(1000);
    }
    return renamed;
  }

 private:
  std::wstring marker_;
};

}  // namespace

// The child half of the next test: restores the set it is given until it is killed.
TEST(RestoreRecoveryChild, SwapsUntilKilled) {
  const std::wstring set = Env(L"BRV_RECOVERY_CHILD_SET");
  if (set.empty()) GTEST_SKIP() << "started only by AKillBetweenTheRenamesIsPutBackAtTheNextStart";
  RestoreScene scene;
  StoppingDisk disk(Env(L"BRV_RECOVERY_CHILD_MARKER"));
  FileJournalStore journal(brv::test::LocalFiles(), Env(L"BRV_RECOVERY_CHILD_JOURNAL"));
  scene.chooser.choices = {FolderChooser::Choice{set, L"set"}};
  ZipRestoreArchives archives(scene.archiver_, [] { return false; });
  ListRow row{L"14.12.2025 10:48:05", 0, set + L"\\", L"14_12_2025#10_48_05"};
  RestoreSet(&row, RestoreServices{scene.messages, scene.chooser, disk, archives, scene.windows, {}, &journal});
  FAIL() << "the restore ended before it was killed";
}

class RestoreRecoveryWin : public ::testing::Test, public RestoreScene {
 protected:
  // Starts the child on the set, waits until it has moved the mail folder aside and kills it.
  void KillBetweenTheRenames(const fs::path& set, const fs::path& journal) {
    const fs::path marker = root_ / "aside.txt";
    ::SetEnvironmentVariableW(L"BRV_RECOVERY_CHILD_SET", set.c_str());
    ::SetEnvironmentVariableW(L"BRV_RECOVERY_CHILD_MARKER", marker.c_str());
    ::SetEnvironmentVariableW(L"BRV_RECOVERY_CHILD_JOURNAL", journal.c_str());
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=RestoreRecoveryChild.SwapsUntilKilled";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(
        ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child));
    ::SetEnvironmentVariableW(L"BRV_RECOVERY_CHILD_SET", nullptr);
    // A state to wait for, with a generous limit for a loaded machine.
    for (int i = 0; i < 3600 && !fs::exists(marker); ++i) {
      if (::WaitForSingleObject(child.hProcess, 50) == WAIT_OBJECT_0) break;
    }
    const bool aside = fs::exists(marker);
    ::TerminateProcess(child.hProcess, 9);
    ::WaitForSingleObject(child.hProcess, 30000);
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
    ASSERT_TRUE(aside) << "the child never moved the folder aside";
    fs::remove(marker);
  }
};

TEST_F(RestoreRecoveryWin, AKillBetweenTheRenamesIsPutBackAtTheNextStart) {
  const fs::path set = MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}});
  brv::test::Put(Path("mail/later.tbb"), "after the backup");
  const auto before = Snapshot();
  const fs::path journal = root_ / "brv_restore.dat";

  KillBetweenTheRenames(set, journal);
  ASSERT_FALSE(fs::exists(Path("mail"))) << "killed with the folder missing";
  ASSERT_TRUE(fs::exists(journal));

  WindowsRestoreDisk windowsDisk(brv::test::LocalFiles());
  FileJournalStore store(brv::test::LocalFiles(), journal.wstring());
  messages.answers = {false};
  RecoverInterruptedRestore(store, windowsDisk, messages);

  EXPECT_EQ(messages.shown, std::vector<std::wstring>{L"Der vorherige Inhalt wurde zur\u00fcckgelegt."});
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(RestoreRecoveryWin, AKillBetweenTheRenamesIsFinishedAtTheNextStart) {
  const Tree mail = TreeOf("mail");
  const fs::path set = MakeSet({{"TB_Mails.zip", "mail"}});
  brv::test::Put(Path("mail/later.tbb"), "after the backup");
  const fs::path journal = root_ / "brv_restore.dat";

  KillBetweenTheRenames(set, journal);

  WindowsRestoreDisk windowsDisk(brv::test::LocalFiles());
  FileJournalStore store(brv::test::LocalFiles(), journal.wstring());
  messages.answers = {true};
  RecoverInterruptedRestore(store, windowsDisk, messages);

  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].rfind(L"Die unterbrochene Wiederherstellung wurde abgeschlossen.", 0), 0u)
      << WideToUtf8(messages.shown[0]);
  EXPECT_EQ(TreeOf("mail"), mail);
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_FALSE(fs::exists(Path("mail.brv-restore")));
  // Either in the recycle bin, or beside the folder and named.
  if (fs::exists(Path("mail.brv-previous"))) {
    EXPECT_NE(messages.shown[0].find(W("mail") + L".brv-previous"), std::wstring::npos);
  }
}
