// The built-in language files in TEMP, where every process of the user can write: they are
// replaced at start even when read-only, and never written through a name someone prepared.
#include "app/win/language_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scratch_folder.hpp"

namespace brv {
namespace {

namespace fs = std::filesystem;
using test::Get;
using test::Put;

const char kFirstSection[] = "[tb_form]";

TEST(BuiltinLanguageFiles, ReadOnlyFilesOfAnEarlierRunAreReplaced) {
  test::ScratchFolder temp("lang-files");
  for (const char* name : {"german.lng", "english.lng"}) {
    Put(temp.File(name), "[misc]\r\nMSG_1=edited");
    ASSERT_TRUE(::SetFileAttributesW(temp.File(name).c_str(), FILE_ATTRIBUTE_READONLY));
  }
  WriteBuiltinLanguageFiles(temp.W());
  for (const char* name : {"german.lng", "english.lng"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Get(temp.File(name)).rfind(kFirstSection, 0), 0u);
    EXPECT_EQ(Get(temp.File(name)).find("edited"), std::string::npos);
  }
  EXPECT_NE(Get(temp.File("german.lng")).find("Backup starten"), std::string::npos);
  EXPECT_NE(Get(temp.File("english.lng")).find("Start Backup"), std::string::npos);
}

TEST(BuiltinLanguageFiles, AHardLinkPutAtTheNameLeavesItsFileAlone) {
  test::ScratchFolder temp("lang-files");
  const fs::path victim = temp.File("victim.ini");
  Put(victim, "precious");
  ASSERT_TRUE(::CreateHardLinkW(temp.File("german.lng").c_str(), victim.c_str(), nullptr));
  WriteBuiltinLanguageFiles(temp.W());
  EXPECT_EQ(Get(victim), "precious");
  EXPECT_NE(Get(temp.File("german.lng")).find("Backup starten"), std::string::npos);
  DeleteLanguageFiles(temp.W());
  EXPECT_FALSE(fs::exists(temp.File("german.lng")));
  EXPECT_FALSE(fs::exists(temp.File("english.lng")));
}

}  // namespace
}  // namespace brv
