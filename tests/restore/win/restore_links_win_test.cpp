// Links and access on a real Windows file system: the restore's staging folders are open to
// administrators only while the archives are unpacked, the restored folders are the user's again
// afterwards, and a junction below a folder is neither entered by the merge nor written through
// by the engine.
#include <gtest/gtest.h>

#include <windows.h>
#include <winioctl.h>

#include <vector>

#include "../restore_fixture.hpp"
#include "restore/win/windows_restore_disk.hpp"
#include "support/private_folder_probe.hpp"
#include "win/folder_access.hpp"
#include "zip/test_support.hpp"

using namespace brv;
using namespace brv::catalogue;
using namespace brv::catalogue::test;

namespace {

class RestoreLinksWin : public ::testing::Test, public RestoreScene {
 protected:
  WindowsRestoreDisk windowsDisk{brv::test::LocalFiles()};
};

// Makes `link` (an empty folder) a junction to `target`; false where the system cannot.
bool MakeJunction(const std::wstring& link, const std::wstring& target) {
  const std::wstring substitute = L"\\??\\" + target, print = target;
  const size_t nameBytes = (substitute.size() + 1 + print.size() + 1) * sizeof(wchar_t);
  std::vector<BYTE> buffer(8 + 8 + nameBytes);
  auto put16 = [&](size_t at, size_t value) { *reinterpret_cast<WORD*>(&buffer[at]) = static_cast<WORD>(value); };
  *reinterpret_cast<DWORD*>(&buffer[0]) = IO_REPARSE_TAG_MOUNT_POINT;
  put16(4, 8 + nameBytes);
  put16(8, 0);
  put16(10, substitute.size() * sizeof(wchar_t));
  put16(12, (substitute.size() + 1) * sizeof(wchar_t));
  put16(14, print.size() * sizeof(wchar_t));
  std::copy(substitute.begin(), substitute.end(), reinterpret_cast<wchar_t*>(&buffer[16]));
  std::copy(print.begin(), print.end(), reinterpret_cast<wchar_t*>(&buffer[16]) + substitute.size() + 1);
  if (!::CreateDirectoryW(link.c_str(), nullptr)) return false;
  HANDLE handle = ::CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD returned = 0;
  const bool made = ::DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()),
                                      nullptr, 0, &returned, nullptr);
  ::CloseHandle(handle);
  const DWORD attributes = ::GetFileAttributesW(link.c_str());
  if (made && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
  ::RemoveDirectoryW(link.c_str());
  return false;
}

// Notes, for each folder the archives are unpacked into, whether it was private then.
class WatchingArchives : public RestoreArchives {
 public:
  explicit WatchingArchives(RestoreArchives& inner) : inner_(inner) {}
  ArchiveSummary Inspect(const std::wstring& archive) override { return inner_.Inspect(archive); }
  Extraction Extract(const std::wstring& archive, const std::wstring& folder) override {
    privateWhileUnpacking.push_back(brv::test::IsPrivateFolder(folder));
    return inner_.Extract(archive, folder);
  }
  ArchiveSummary InspectFolder(const std::wstring& archive, const std::wstring& inside) override {
    return inner_.InspectFolder(archive, inside);
  }
  Extraction ExtractFolder(const std::wstring& archive, const std::wstring& inside, const std::wstring& folder) override {
    privateWhileUnpacking.push_back(brv::test::IsPrivateFolder(folder));
    return inner_.ExtractFolder(archive, inside, folder);
  }
  std::vector<std::pair<std::wstring, std::uint64_t>> Members(const std::wstring& archive) override {
    return inner_.Members(archive);
  }
  std::vector<bool> privateWhileUnpacking;

 private:
  RestoreArchives& inner_;
};

// Whether the file system keeps the access list a folder is created with; Wine's does not
// everywhere.
bool KeepsAccessLists(const std::wstring& parent) {
  const std::wstring probe = parent + L"\\probe";
  if (!win::CreatePrivateFolder(probe)) return false;
  const bool kept = brv::test::IsPrivateFolder(probe);
  ::RemoveDirectoryW(probe.c_str());
  return kept;
}

}  // namespace

TEST_F(RestoreLinksWin, StagingIsPrivateAndTheRestoredFoldersAreTheUsersAgain) {
  if (!KeepsAccessLists(root_.wstring())) GTEST_SKIP() << "this file system keeps no access lists";
  const fs::path set = MakeSet({{"TB_Mails.zip", "mail"}, {"Variable_Data.zip", "user"}});
  fs::remove_all(Path("user/data"));  // comes back from the archive into the user's folder
  ZipRestoreArchives real(archiver_, [] { return false; });
  WatchingArchives archives(real);
  chooser.choices = {FolderChooser::Choice{set.wstring(), set.filename().wstring()}};
  ListRow row{L"14.12.2025 10:48:05", 0, set.wstring() + L"\\", L"14_12_2025#10_48_05"};

  RestoreSet(&row, RestoreServices{messages, chooser, windowsDisk, archives, windows});

  EXPECT_EQ(messages.shown.back().rfind(L"Backup wiederhergestellt.", 0), 0u) << WideToUtf8(messages.shown.back());
  EXPECT_EQ(archives.privateWhileUnpacking, (std::vector<bool>{true, true}));
  EXPECT_FALSE(brv::test::IsPrivateFolder(W("mail")));
  EXPECT_FALSE(brv::test::IsPrivateFolder(W("mail") + L"\\Inbox"));
  EXPECT_FALSE(brv::test::IsPrivateFolder(W("user") + L"\\data"));
  EXPECT_EQ(brv::test::Get(Path("user/data/list.txt")), "list");
}

TEST_F(RestoreLinksWin, AJunctionInTheUserFolderIsMovedAsideNotEntered) {
  const fs::path set = MakeSet({{"Variable_Data.zip", "user"}});
  MakeTree("elsewhere", {{"own.txt", "own"}});
  const Tree elsewhere = TreeOf("elsewhere");
  fs::remove_all(Path("user/data"));
  if (!MakeJunction(W("user") + L"\\data", W("elsewhere"))) GTEST_SKIP() << "no junctions on this system";

  RunRestore(set, windowsDisk);

  EXPECT_EQ(TreeOf("elsewhere"), elsewhere);
  EXPECT_EQ(brv::test::Get(Path("user/data/list.txt")), "list");
  EXPECT_EQ(messages.shown.back().rfind(L"Backup wiederhergestellt.", 0), 0u);
}

TEST_F(RestoreLinksWin, TheEngineCreatesNothingThroughAJunctionBelowItsBase) {
  MakeTree("source", {{"sub/file.txt", "content"}, {"plain.txt", "plain"}});
  zip::test::AddTree(Path("x.zip"), Path("source"));
  fs::create_directories(Path("base"));
  fs::create_directories(Path("elsewhere"));
  if (!MakeJunction(W("base") + L"\\sub", W("elsewhere"))) GTEST_SKIP() << "no junctions on this system";

  const auto failures = zip::test::ExtractTree(Path("x.zip"), Path("base"));

  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].fileName, L"sub\\file.txt");
  EXPECT_TRUE(fs::is_empty(Path("elsewhere")));
  EXPECT_EQ(brv::test::Get(Path("base/plain.txt")), "plain");
}
