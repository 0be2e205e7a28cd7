// What only Windows has: attribute bits, sharing, drive letters.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "common/codepage.hpp"
#include "test_support.hpp"
#include "win/win_error.hpp"

namespace brv::zip::test {
namespace {

TEST(ZipWindows, HiddenSystemAndReadOnlyAttributesRoundTrip) {
  struct Row { const char* name; DWORD attributes; };
  const Row rows[] = {{"hidden.txt", FILE_ATTRIBUTE_HIDDEN},
                      {"system.txt", FILE_ATTRIBUTE_SYSTEM},
                      {"readonly.txt", FILE_ATTRIBUTE_READONLY},
                      {"all.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY}};
  ScratchDir dir;
  for (const Row& row : rows) {
    WriteFile(dir / ("src/" + std::string(row.name)), row.name);
    // The attributes are set after the content is written, since a read-only file could no longer
    // be opened for writing.
    ASSERT_TRUE(SetFileAttributesW(W(dir / ("src/" + std::string(row.name))).c_str(), row.attributes));
  }
  ASSERT_TRUE(AddTree(dir / "a.zip", dir / "src").empty());
  EXPECT_EQ(ListNames(dir / "a.zip").size(), std::size(rows));
  ASSERT_TRUE(ExtractTree(dir / "a.zip", dir / "out").empty());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DWORD got = GetFileAttributesW(W(dir / ("out/" + std::string(row.name))).c_str());
    ASSERT_NE(got, INVALID_FILE_ATTRIBUTES);
    // Other bits, such as the archive bit that Windows sets on new files, are masked out, so only
    // the three under test are compared.
    EXPECT_EQ(got & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY), row.attributes);
    EXPECT_EQ(ReadFile(dir / ("out/" + std::string(row.name))), row.name);
  }
  // Extracting again replaces the read-only and hidden targets.
  EXPECT_TRUE(ExtractTree(dir / "a.zip", dir / "out").empty());
}

TEST(ZipWindows, SourceHeldOpenWithoutSharingIsError33) {
  ScratchDir dir;
  WriteFile(dir / "src/locked.txt", "locked");
  WriteFile(dir / "src/free.txt", "free");
  // Share mode 0 refuses every other open of the file until the handle is closed, so the add finds
  // the file in its folder but cannot read it.
  HANDLE h = CreateFileW(W(dir.path() / "src" / "locked.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  auto failures = AddTree(dir / "l.zip", dir / "src");
  // Closing before the first assertion matters: a failing ASSERT leaves the test at once and would
  // otherwise keep the file locked.
  CloseHandle(h);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].nativeError, 33);
  EXPECT_EQ(failures[0].fileName, W(dir.path() / "src" / "locked.txt"));
  // The user learns why: another program holds the file.
  const std::wstring reason = win::SystemText(ERROR_SHARING_VIOLATION);
  ASSERT_FALSE(reason.empty());
  EXPECT_EQ(failures[0].message, L"Archiver: Cannot open file \"" + W(dir.path() / "src" / "locked.txt") +
                                     L"\" - Native error: 00033\r\n" + reason);
  // The locked file costs only its own entry; the other file is still packed.
  EXPECT_EQ(ListNames(dir / "l.zip"), std::vector<std::wstring>{L"free.txt"});
}

// A target another program holds open is left as it was, and the user learns why.
TEST(ZipWindows, ATargetHeldOpenSaysWhyItCannotBeReplaced) {
  ScratchDir dir;
  WriteFile(dir / "src/held.txt", "new");
  ASSERT_TRUE(AddTree(dir / "h.zip", dir / "src").empty());
  WriteFile(dir / "out/held.txt", "old");
  const std::wstring target = W(dir.path() / "out" / "held.txt");
  // Others may read the target but not write, delete or rename it while this handle is open, so
  // the extraction cannot put the new version in its place.
  HANDLE h = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  const auto failures = ExtractTree(dir / "h.zip", dir / "out");
  CloseHandle(h);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].nativeError, 19);
  const std::wstring message = L"Archiver: Cannot create file \"" + target + L"\" - Native error: 00019\r\n";
  // This must be an ASSERT: if the message were shorter than the expected start, the substr below
  // would throw for a position past the end.
  ASSERT_EQ(failures[0].message.substr(0, message.size()), message);
  const std::wstring reason = failures[0].message.substr(message.size());
  // The system may give either reason for refusing the replacement, so both are accepted, but the
  // text must be one of them and nothing more.
  EXPECT_TRUE(reason == win::SystemText(ERROR_ACCESS_DENIED) || reason == win::SystemText(ERROR_SHARING_VIOLATION))
      << WideToUtf8(reason);
  EXPECT_EQ(ReadFile(dir / "out/held.txt"), "old");
}

TEST(ZipWindows, DriveLettersAndServersAreDroppedFromStoredNames) {
  ProgramArchiver a;
  a.BaseDir = L"C:\\base";
  EXPECT_EQ(a.MakeStoredName(L"C:\\base\\sub\\f.txt"), L"sub/f.txt");
  // The base folder is matched without regard to case, so it is removed here although it is
  // spelled differently.
  EXPECT_EQ(a.MakeStoredName(L"c:\\BASE\\f.txt"), L"f.txt");
  // A path outside the base keeps all its folders and loses only the drive. For a server path the
  // share name remains as the first folder.
  EXPECT_EQ(a.MakeStoredName(L"D:\\other\\f.txt"), L"other/f.txt");
  EXPECT_EQ(a.MakeStoredName(L"\\\\server\\share\\f.txt"), L"share/f.txt");
}

// Windows names ignore case: "readme.txt" replaces "Readme.TXT". When its source fails and the
// answer is Ignore, the entry keeps its old version under its old name.
TEST(ZipWindows, AnIgnoredReplacementThatDiffersInCaseKeepsTheOldVersion) {
  ScratchDir dir;
  WriteFile(dir / "one/Readme.TXT", "old version");
  WriteFile(dir / "one/other.txt", "other");
  ASSERT_TRUE(AddTree(dir / "x.zip", dir / "one").empty());
  WriteFile(dir / "two/readme.txt", "new version");
  ProgramArchiver a;
  a.CompressionThreads = 1;  // so that the file is first read at its turn, after it is gone
  std::vector<std::wstring> failed;
  a.OnFileProgress = [&](TZipArchiver*, const std::wstring& name, double, TZipProcessOperation,
                         TZipProgressPhase phase, bool&) {
    // The file still exists when the folder is listed and is deleted only when its own turn
    // starts. The add has then already chosen it as a replacement, and opening it fails.
    if (phase == TZipProgressPhase::ppStart && name == L"readme.txt") DeleteFileW(W(dir / "two/readme.txt").c_str());
  };
  a.OnProcessFileFailure = [&](TZipArchiver*, const std::wstring& name, TZipProcessOperation op, int native, int,
                               const std::wstring&, TZipAction& action) {
    // The operation is an update, not an add, which shows that the name was matched to the
    // existing entry despite the different case.
    EXPECT_EQ(op, TZipProcessOperation::poUpdate);
    EXPECT_EQ(native, 33);
    failed.push_back(name);
    action = TZipAction::fxaIgnore;
  };
  a.FileName = W(dir / "x.zip");
  a.OpenArchive();
  a.BaseDir = W(dir / "two");
  a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
  a.CloseArchive();
  EXPECT_EQ(failed, std::vector<std::wstring>{L"readme.txt"});
  auto names = ListNames(dir / "x.zip");
  std::sort(names.begin(), names.end());
  // Capital letters sort before small ones, so "Readme.TXT" comes first. The spelling is that of
  // the old entry, not that of the failed source.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Readme.TXT", L"other.txt"}));
  EXPECT_TRUE(TestArchive(dir / "x.zip").empty());
  ASSERT_TRUE(ExtractTree(dir / "x.zip", dir / "out").empty());
  EXPECT_EQ(ReadFile(dir / "out/Readme.TXT"), "old version");
}

// The archive being replaced was opened without sharing; its replacement is held the same way.
TEST(ZipWindows, AChangedArchiveIsHeldWithoutSharingAgain) {
  ScratchDir dir;
  WriteFile(dir / "one/a.txt", "a");
  ASSERT_TRUE(AddTree(dir / "x.zip", dir / "one").empty());
  WriteFile(dir / "two/b.txt", "b");
  ProgramArchiver a;
  a.FileName = W(dir / "x.zip");
  a.OpenArchive();
  a.BaseDir = W(dir / "two");
  a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
  // The probe runs before the close, while the archiver still holds the changed archive. It shares
  // reading and writing itself, so a refusal comes from the archiver's handle not sharing write
  // access.
  HANDLE h = CreateFileW(W(dir / "x.zip").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  // If the open did succeed, the stray handle is released here so that it cannot disturb the close
  // and the listing that follow.
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  a.CloseArchive();
  // The entry from the first add and the new one must both be there, so the replacement archive
  // carried the old content over.
  EXPECT_EQ(ListNames(dir / "x.zip").size(), 2u);
}

}  // namespace
}  // namespace brv::zip::test
