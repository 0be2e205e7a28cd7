#include "backup/set_layout.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "backup/set_description.hpp"
#include "common/codepage.hpp"
#include "ini/settings_file.hpp"
#include "support/local_file_store.hpp"
#include "support/scratch_folder.hpp"

namespace fs = std::filesystem;
using namespace brv;

using brv::test::Get;
using brv::test::LocalFiles;

namespace {

struct ScratchFolder : brv::test::ScratchFolder {
  ScratchFolder() : brv::test::ScratchFolder("set") {}
  // A set folder as the program names it: a trailing backslash. Natively the backslash is part
  // of the file name, so the set folder lies one level down to keep its file inside the scratch.
  std::wstring SetFolderPath() const {
    // Runs twice on the same scratch folder within a case below, so the directory may already
    // exist; create_directories accepts that.
    fs::create_directories(path() / "set");
    return Utf8ToWide((path() / "set").string()) + L"\\";
  }
};


}  // namespace

TEST(SetName, DayMonthYearHashHourMinuteSecond) {
  struct Case {
    WallClockTime time;
    const wchar_t* name;
  } const cases[] = {
      {{2026, 3, 1, 9, 5, 3}, L"01_03_2026#09_05_03"},
      {{2025, 12, 14, 10, 48, 5}, L"14_12_2025#10_48_05"},
      {{2000, 1, 1, 0, 0, 0}, L"01_01_2000#00_00_00"},
      {{2099, 12, 31, 23, 59, 59}, L"31_12_2099#23_59_59"},
  };
  // Where a locale is not installed, setlocale returns null and leaves the current one, so the
  // loop still passes. The empty name takes the locale from the environment.
  for (const char* locale : {"C", "de_DE.UTF-8", "en_US.UTF-8", ""}) {
    std::setlocale(LC_ALL, locale);
    for (const Case& c : cases) EXPECT_EQ(SetName(c.time), c.name) << locale;
  }
  // The locale belongs to the whole process; without this reset later tests would inherit the last
  // one set.
  std::setlocale(LC_ALL, "C");
}

TEST(SetName, CurrentTimeGivesAWellFormedName) {
  std::wstring name = SetName(CurrentLocalTime());
  ASSERT_EQ(name.size(), 19u);
  for (size_t i = 0; i < name.size(); ++i) {
    // In 01_03_2026#09_05_03 the hash stands at index 10 and the underscores at 2, 5, 13 and 16.
    // Zero marks a place that must hold a digit, as the current time allows a check of the shape
    // only.
    wchar_t expected = i == 10 ? L'#' : (i == 2 || i == 5 || i == 13 || i == 16) ? L'_' : 0;
    if (expected)
      EXPECT_EQ(name[i], expected) << i;
    else
      EXPECT_TRUE(name[i] >= L'0' && name[i] <= L'9') << i;
  }
}

TEST(SetFolder, OneBackslashBetweenAndOneAtTheEnd) {
  struct Case {
    const wchar_t* base;
    const wchar_t* folder;
  } const cases[] = {
      {L"D:\\Backups", L"D:\\Backups\\14_12_2025#10_48_05\\"},
      {L"D:\\Backups\\", L"D:\\Backups\\14_12_2025#10_48_05\\"},
      {L"D:\\", L"D:\\14_12_2025#10_48_05\\"},
      {L"\\\\server\\share", L"\\\\server\\share\\14_12_2025#10_48_05\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(SetFolder(c.base, L"14_12_2025#10_48_05"), c.folder);
}

TEST(SetDescription, KeysInRunOrderForEachCombinationOfSources) {
  struct Case {
    const char* what;
    bool mail, program, variable;
    const char* file;
  } const cases[] = {
      {"all three", true, true, true,
       "[INFOS]\r\nTB_Mail_Dir=C:\\Mail\r\nTB_Prog_Dir=C:\\Program Files\\The Bat!\r\n"
       "Variable_Dir=D:\\Plugin\\\r\nTB_Reg=TheBat!.reg\r\n"},
      {"only the user-defined folder", false, false, true, "[INFOS]\r\nVariable_Dir=D:\\Plugin\\\r\nTB_Reg=TheBat!.reg\r\n"},
      {"nothing ticked", false, false, false, "[INFOS]\r\nTB_Reg=TheBat!.reg\r\n"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    SetDescription description(folder.SetFolderPath(), LocalFiles());
    const fs::path file = NativePath(description.path());
    if (c.mail) description.RecordSource(BackupSource::mail, L"C:\\Mail");
    if (c.program) description.RecordSource(BackupSource::program, L"C:\\Program Files\\The Bat!");
    if (c.variable) description.RecordSource(BackupSource::variable, L"D:\\Plugin\\");
    description.RecordRegistryStep();
    EXPECT_EQ(Get(file), c.file) << c.what;

    SetDescription reread(folder.SetFolderPath(), LocalFiles());
    EXPECT_EQ(reread.SourceFolder(BackupSource::mail), c.mail ? std::optional<std::wstring>(L"C:\\Mail") : std::nullopt);
    EXPECT_EQ(reread.SourceFolder(BackupSource::program).has_value(), c.program) << c.what;
    EXPECT_EQ(reread.SourceFolder(BackupSource::variable).has_value(), c.variable) << c.what;
  }
}

TEST(SetDescription, AbsentErrorAndEmptyFoldersMeanNoArchive) {
  ScratchFolder folder;
  SetDescription description(folder.SetFolderPath(), LocalFiles());
  EXPECT_FALSE(description.SourceFolder(BackupSource::mail)) << "no file yet";
  EXPECT_FALSE(fs::exists(NativePath(description.path()))) << "reading creates nothing";

  std::ofstream(fs::path(NativePath(description.path())), std::ios::binary)
      << "[infos]\r\ntb_mail_dir=error\r\nTB_Prog_Dir=\r\nVariable_Dir = \"D:\\V\\\" \r\n";
  EXPECT_FALSE(description.SourceFolder(BackupSource::mail));
  EXPECT_FALSE(description.SourceFolder(BackupSource::program));
  EXPECT_EQ(description.SourceFolder(BackupSource::variable), L"D:\\V\\");
}

TEST(SetDescription, FolderWithoutTrailingBackslashStillNamesTheFileInside) {
  EXPECT_EQ(SetDescription(L"D:\\B\\01_03_2026#09_05_03", LocalFiles()).path(), L"D:\\B\\01_03_2026#09_05_03\\bck_info.dat");
  EXPECT_EQ(SetDescription(L"D:\\B\\01_03_2026#09_05_03\\", LocalFiles()).path(), L"D:\\B\\01_03_2026#09_05_03\\bck_info.dat");
}

TEST(Catalogue, CompletedSetIsRecordedInSectionBck) {
  ScratchFolder folder;
  const fs::path file = folder.path() / "brv_settings.dat";
  SettingsFile settings(Utf8ToWide(file.string()), LocalFiles());
  // Puts another section into the file first, so the comparison below also shows that adding [BCK]
  // leaves it intact.
  settings.WriteInteger(L"INFOS", L"lang", 1);
  RecordSetInCatalogue(settings, L"14_12_2025#10_48_05", SetFolder(L"D:\\Backups", L"14_12_2025#10_48_05"));
  // Passed without the trailing backslash, yet stored with one like the entry before.
  RecordSetInCatalogue(settings, L"01_03_2026#09_05_03", L"D:\\Backups\\01_03_2026#09_05_03");
  // Entries keep the order of writing; sorted by name, 01_03_2026 would come before 14_12_2025.
  EXPECT_EQ(Get(file),
            "[INFOS]\r\nlang=1\r\n[BCK]\r\n14_12_2025#10_48_05=D:\\Backups\\14_12_2025#10_48_05\\\r\n"
            "01_03_2026#09_05_03=D:\\Backups\\01_03_2026#09_05_03\\\r\n");
}
