/*
 * Checks how a set name is split and captioned, how folder sizes are added up, and how the backup
 * list is read and tidied. The split and the first size test need no disk, while the second size
 * test writes a small real tree. The list tests put a real settings file behind SettingsFile and
 * SettingsCatalogueStore, but take folders and answers from the fakes. ReadBackupList is then
 * judged by its rows, the questions asked, the folders deleted and the exact bytes left in the
 * settings file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "catalogue/backup_list.hpp"
#include "catalogue/folder_size.hpp"
#include "catalogue/settings_catalogue_store.hpp"
#include "catalogue_fakes.hpp"
#include "common/codepage.hpp"
#include "common/set_layout.hpp"
#include "ini/settings_file.hpp"
#include "support/local_file_store.hpp"
#include "support/scratch_folder.hpp"

namespace fs = std::filesystem;
using namespace brv;

using brv::test::Get;
using brv::test::LocalFiles;

namespace {

struct ScratchFolder : brv::test::ScratchFolder {
  ScratchFolder() : brv::test::ScratchFolder("catalogue") {}
};


}  // namespace

// The separators are looked for in the order _ _ # _ _, and a part whose separator is missing
// stays empty without using up any text. Whatever remains goes to the second: "a_b_c" has no #, so
// c lands there, and "1_2_3#4_5_6_7" ends in "6_7". Trimming spares the second, which keeps its
// leading space in both modes. The caption keeps its own punctuation around empty parts, hence "..
// ::Backup".
TEST(SplitBackupName, PartsAndCaption) {
  struct Case {
    const wchar_t* name;
    bool trim;
    BackupNameParts parts;
    const wchar_t* caption;
  } const cases[] = {
      {L"14_12_2023#10_48_05", false, {L"14", L"12", L"2023", L"10", L"48", L"05"}, L"14.12.2023 10:48:05"},
      {L"Backup", false, {L"", L"", L"", L"", L"", L"Backup"}, L".. ::Backup"},
      {L"2023#x", true, {L"", L"", L"2023", L"", L"", L"x"}, L"..2023 ::x"},
      {L"14 _12_2023#10_48_05", true, {L"14", L"12", L"2023", L"10", L"48", L"05"}, L"14.12.2023 10:48:05"},
      {L"14 _12_2023#10_48_ 05", false, {L"14 ", L"12", L"2023", L"10", L"48", L" 05"}, L"14 .12.2023 10:48: 05"},
      {L"\t1_2_3#4_5_ 6", true, {L"1", L"2", L"3", L"4", L"5", L" 6"}, L"1.2.3 4:5: 6"},
      {L"a_b_c", false, {L"a", L"b", L"", L"", L"", L"c"}, L"a.b. ::c"},
      {L"1_2_3#4_5_6_7", false, {L"1", L"2", L"3", L"4", L"5", L"6_7"}, L"1.2.3 4:5:6_7"},
  };
  for (const Case& c : cases) {
    BackupNameParts p = SplitBackupName(c.name, c.trim);
    const std::wstring got[] = {p.day, p.month, p.year, p.hour, p.minute, p.second};
    const std::wstring want[] = {c.parts.day, c.parts.month, c.parts.year, c.parts.hour, c.parts.minute, c.parts.second};
    // The parts are compared one by one so that a failure names the input and the index, 0 for the
    // day up to 5 for the second.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]) << WideToUtf8(c.name) << " part " << i;
    EXPECT_EQ(BackupCaption(p), c.caption) << WideToUtf8(c.name);
  }
}

namespace {

// Looks folders up by the exact string, so a listing is found only when the caller asks with the
// trailing backslash used in the keys. An unknown folder lists as empty.
class FakeLister : public FolderLister {
 public:
  std::map<std::wstring, std::vector<FolderEntry>> folders;
  std::vector<FolderEntry> List(const std::wstring& folder) override {
    auto it = folders.find(folder);
    return it == folders.end() ? std::vector<FolderEntry>{} : it->second;
  }
};

}  // namespace

TEST(GetFolderSize, SumsFilesBelowSkippingPointFolders) {
  FakeLister lister;
  // Sixty-four bits are needed here: the expected 5 GiB would wrap to 1 GiB in an unsigned 32-bit
  // sum.
  const std::uint64_t gib = 1ull << 30;
  // "unlistable" has no listing of its own, so it must add nothing and must not stop the sum.
  lister.folders[L"D:\\S\\"] = {{L"TB_Mails.zip", false, 3 * gib}, {L"bck_info.dat", false, 100},
                                {L"sub", true, 0}, {L".cache", true, 0}, {L"unlistable", true, 0}};
  lister.folders[L"D:\\S\\sub\\"] = {{L"a", false, 2 * gib}, {L"deeper", true, 0}};
  lister.folders[L"D:\\S\\sub\\deeper\\"] = {{L"b", false, 7}};
  lister.folders[L"D:\\S\\.cache\\"] = {{L"c", false, 1000}};
  // 3 GiB + 100 at the top, 2 GiB in sub and 7 in deeper make 5 GiB + 107; the 1000 bytes in
  // .cache are left out.
  EXPECT_EQ(GetFolderSize(lister, L"D:\\S", true), 5 * gib + 107);
  EXPECT_EQ(GetFolderSize(lister, L"D:\\S\\", true), 5 * gib + 107);
  // Without recursion just the two files at the top count.
  EXPECT_EQ(GetFolderSize(lister, L"D:\\S", false), 3 * gib + 100);
  EXPECT_EQ(GetFolderSize(lister, L"D:\\missing", true), 0u);
}

TEST(GetFolderSize, RealFolderTree) {
  ScratchFolder folder;
  fs::create_directories(folder.path() / "set" / "sub");
  fs::create_directories(folder.path() / "set" / ".hidden");
  // Each temporary stream closes at the end of its statement, so the bytes are on disk before the
  // tree is measured.
  std::ofstream(folder.path() / "set" / "a.zip", std::ios::binary) << std::string(3000, 'a');
  std::ofstream(folder.path() / "set" / "sub" / "b.zip", std::ios::binary) << std::string(1500, 'b');
  std::ofstream(folder.path() / "set" / ".hidden" / "c", std::ios::binary) << std::string(999, 'c');
  FileSystemFolderLister lister;
  // 3000 + 1500; the 999 bytes under .hidden do not count.
  EXPECT_EQ(GetFolderSize(lister, Utf8ToWide((folder.path() / "set").string()), true), 4500u);
}

TEST(ReadBackupList, OverTheSettingsFileKeepsEveryOtherLineAsItWas) {
  ScratchFolder folder;
  const fs::path file = folder.path() / "brv_settings.dat";
  std::ofstream(file, std::ios::binary)
      << "[INFOS]\r\nlang=1\r\n[BCK]\r\n"
         "14_12_2025#10_48_05=D:\\B\\14_12_2025#10_48_05\\\r\n"  // sound
         "13_12_2025#10_48_05=D:\\B\\13_12_2025#10_48_05\\\r\n"  // folder gone
         "12_12_2025#10_48_05=D:\\B\\12_12_2025#10_48_05\\\r\n"  // damaged, delete: yes
         "11_12_2025#10_48_05=D:\\B\\11_12_2025#10_48_05\\\r\n"  // damaged, delete: no
         "10_12_2025#10_48_05=D:\\B\\10_12_2025#10_48_05\r\n"    // sound, hand-edited without backslash
         "09_12_2025#10_48_05=D:\\\r\n";                          // hand-edited to a drive, delete: yes
  catalogue::test::FakeDisk disk;
  const std::map<std::wstring, std::wstring> complete = {{L"TB_Reg", L"TheBat!.reg"}};
  disk.AddSet(L"D:\\B\\14_12_2025#10_48_05", complete, {{L"TB_Mails.zip", false, 3ull << 30}});
  disk.AddSet(L"D:\\B\\10_12_2025#10_48_05", complete);
  // These folders exist but hold no description, which makes their entries damaged rather than
  // gone. The drive is keyed as "D:" because the fake disk strips the trailing backslash before
  // its lookup.
  for (const wchar_t* f : {L"D:\\B\\12_12_2025#10_48_05", L"D:\\B\\11_12_2025#10_48_05", L"D:"}) disk.folders[f] = {};
  catalogue::test::FakeMessages messages;
  // Used up in the order of the file: yes for the 12th, no for the 11th, yes for the bare drive.
  // The entry of the 13th, whose folder is gone, takes no answer, so a question about it would
  // shift the others.
  messages.answers = {true, false, true};
  SettingsFile settings(Utf8ToWide(file.string()), LocalFiles());
  catalogue::SettingsCatalogueStore store(settings);

  const auto rows = catalogue::ReadBackupList(store, disk, messages);

  // The 11th stays in the file after the no, yet gives no row.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].caption, L"14.12.2025 10:48:05");
  // 3 GiB / 1024 = 3145728; the 40 bytes of bck_info.dat are lost in the division.
  EXPECT_EQ(rows[0].sizeKiB, 3145728u);
  EXPECT_EQ(rows[0].folder, L"D:\\B\\14_12_2025#10_48_05\\");
  EXPECT_EQ(rows[0].setName, L"14_12_2025#10_48_05");
  EXPECT_EQ(rows[1].folder, L"D:\\B\\10_12_2025#10_48_05");
  EXPECT_EQ(messages.asked.size(), 3u);
  EXPECT_EQ(disk.deleted, (std::vector<std::wstring>{L"D:\\B\\12_12_2025#10_48_05"}))
      << "a value that names no set folder is never deleted";
  // Removing the lines of the 13th, 12th and 9th must leave the remaining bytes alone, including
  // the other section and the missing backslash of the 10th.
  EXPECT_EQ(Get(file),
            "[INFOS]\r\nlang=1\r\n[BCK]\r\n"
            "14_12_2025#10_48_05=D:\\B\\14_12_2025#10_48_05\\\r\n"
            "11_12_2025#10_48_05=D:\\B\\11_12_2025#10_48_05\\\r\n"
            "10_12_2025#10_48_05=D:\\B\\10_12_2025#10_48_05\r\n");
}

TEST(ReadBackupList, AMissingSettingsFileGivesNoRowsAndIsNotCreated) {
  ScratchFolder folder;
  SettingsFile settings(Utf8ToWide((folder.path() / "brv_settings.dat").string()), LocalFiles());
  catalogue::SettingsCatalogueStore store(settings);
  catalogue::test::FakeDisk disk;
  catalogue::test::FakeMessages messages;
  EXPECT_TRUE(catalogue::ReadBackupList(store, disk, messages).empty());
  EXPECT_TRUE(messages.asked.empty());
  EXPECT_FALSE(fs::exists(folder.path() / "brv_settings.dat"));
}
