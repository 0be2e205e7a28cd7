// What only Windows has: attribute bits, sharing, drive letters.
#include <windows.h>

#include <gtest/gtest.h>

#include "test_support.hpp"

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
    ASSERT_TRUE(SetFileAttributesW(W(dir / ("src/" + std::string(row.name))).c_str(), row.attributes));
  }
  ASSERT_TRUE(AddTree(dir / "a.zip", dir / "src").empty());
  EXPECT_EQ(ListNames(dir / "a.zip").size(), std::size(rows));
  ASSERT_TRUE(ExtractTree(dir / "a.zip", dir / "out").empty());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DWORD got = GetFileAttributesW(W(dir / ("out/" + std::string(row.name))).c_str());
    ASSERT_NE(got, INVALID_FILE_ATTRIBUTES);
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
  HANDLE h = CreateFileW(W(dir.path() / "src" / "locked.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  auto failures = AddTree(dir / "l.zip", dir / "src");
  CloseHandle(h);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].nativeError, 33);
  EXPECT_EQ(failures[0].fileName, W(dir.path() / "src" / "locked.txt"));
  EXPECT_EQ(failures[0].message, L"Archiver: Cannot open file \"" + W(dir.path() / "src" / "locked.txt") + L"\" - Native error: 00033");
  EXPECT_EQ(ListNames(dir / "l.zip"), std::vector<std::wstring>{L"free.txt"});
}

TEST(ZipWindows, DriveLettersAndServersAreDroppedFromStoredNames) {
  ProgramArchiver a;
  a.BaseDir = L"C:\\base";
  EXPECT_EQ(a.MakeStoredName(L"C:\\base\\sub\\f.txt"), L"sub/f.txt");
  EXPECT_EQ(a.MakeStoredName(L"c:\\BASE\\f.txt"), L"f.txt");
  EXPECT_EQ(a.MakeStoredName(L"D:\\other\\f.txt"), L"other/f.txt");
  EXPECT_EQ(a.MakeStoredName(L"\\\\server\\share\\f.txt"), L"share/f.txt");
}

}  // namespace
}  // namespace brv::zip::test
