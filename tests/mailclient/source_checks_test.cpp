#include "mailclient/source_checks.hpp"

#include <gtest/gtest.h>

#include <set>

namespace brv::mailclient {
namespace {

TEST(IsMailClientProgramFile, AcceptsTheTwoProgramNamesInAnyCase) {
  struct Case { const wchar_t* name; bool accepted; };
  // The whole name must match and only letter case is free, so "thebat.exe.lnk" is refused
  // although it begins with an accepted name.
  const Case cases[] = {
      {L"thebat.exe", true},   {L"TheBat64.EXE", true},     {L"THEBAT.EXE", true},
      {L"thebat_old.exe", false}, {L"thebat32.exe", false}, {L"thebat.exe.lnk", false},
      {L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsMailClientProgramFile(c.name), c.accepted) << c.name;
}

TEST(FileNameAndFolder, SplitAtTheLastSeparator) {
  EXPECT_EQ(FileNameOf(L"C:\\Program Files\\The Bat!\\TheBat64.exe"), L"TheBat64.exe");
  // The separator belongs to neither part, so the folder comes back without a closing backslash.
  EXPECT_EQ(FolderOf(L"C:\\Program Files\\The Bat!\\TheBat64.exe"), L"C:\\Program Files\\The Bat!");
  EXPECT_EQ(FileNameOf(L"thebat.exe"), L"thebat.exe");
  EXPECT_EQ(FolderOf(L"thebat.exe"), L"");
}

TEST(HasMailMarkerFile, OneOfTheThreeMarkersIsEnough) {
  struct Case { std::set<std::wstring> files; bool accepted; };
  const Case cases[] = {
      {{L"D:\\Mail\\AccOrder.CFG"}, true},
      {{L"D:\\Mail\\Account.CFN"}, true},
      {{L"D:\\Mail\\CONFIG.CDB", L"D:\\Mail\\Account.CFN"}, true},
      {{L"D:\\Mail\\readme.txt", L"D:\\Other\\Account.CFN"}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    // The set holds paths with single backslashes, and each row runs with and without a closing
    // one on the folder. The check must therefore add a backslash only when it is missing, or the
    // lookup fails.
    const auto exists = [&](const std::wstring& path) { return c.files.count(path) > 0; };
    EXPECT_EQ(HasMailMarkerFile(L"D:\\Mail", exists), c.accepted);
    EXPECT_EQ(HasMailMarkerFile(L"D:\\Mail\\", exists), c.accepted);
  }
}

}  // namespace
}  // namespace brv::mailclient
