/*
 * Two tables feed the rules that decide what belongs to a backup set. The first judges a bare
 * name, once as a file and once as a folder. The second builds a folder on a FakeDisk and asks
 * CheckSetFolder for a verdict, which rests on the path, the set's name and the entries found.
 * Each row gets its own disk, so no row sees another's folders.
 */
#include <gtest/gtest.h>

#include "catalogue/set_contents.hpp"
#include "catalogue_fakes.hpp"
#include "common/codepage.hpp"

using namespace brv;
using namespace brv::catalogue;
using namespace brv::catalogue::test;

// Names match whole and without regard to case, and the leftovers of a killed run count as well. A
// temporary archive needs exactly eight hex digits: "0123abcd" passes, while "0123abc" is one
// short and "0123abcz" ends in a letter that is no hex digit. A ".part" file needs two numbers
// joined by a hyphen, so "1234" and "-" both fail.
TEST(SetContents, NamesASetHolds) {
  struct Case {
    const wchar_t* name;
    bool file;    // a file a set holds
    bool folder;  // a folder a set holds
  } const cases[] = {
      {L"bck_info.dat", true, false},
      {L"BCK_INFO.DAT", true, false},
      {L"TB_Mails.zip", true, false},
      {L"TB_Mails.tbz", true, false},
      {L"TB_Prog.zip", true, false},
      {L"tb_prog.TBZ", true, false},
      {L"Variable_Data.zip", true, false},
      {L"Variable_Data.tbz", true, false},
      {L"TheBat!.reg", true, false},
      {L"TB_Mails.zip.0123abcd.tmp", true, false},
      {L"Variable_Data.zip.DEADBEEF.tmp", true, false},
      {L"bck_info.dat.brv-new", true, false},
      {L"TheBat!.reg.1234-98765.part", true, false},
      {L"brv-export-123456", false, true},
      {L"TB_Other.zip", false, false},
      {L"TB_Mails.zip.0123abc.tmp", false, false},
      {L"TB_Mails.zip.0123abcz.tmp", false, false},
      {L"TB_Mails.tbz.0123abcd.tmp", false, false},
      {L"TheBat!.reg.1234.part", false, false},
      {L"TheBat!.reg.-.part", false, false},
      {L"TheBat!_Key.reg", false, false},
      {L"bck_info.dat.bak", false, false},
      {L"brv-export-", false, false},
      {L"brv-export-12x", false, false},
      {L"notepad.exe", false, false},
      {L"Home", false, false},
      {L"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSetFileName(c.name), c.file) << WideToUtf8(c.name);
    // Both questions are put to each name, because a name good for a file must not pass for a
    // folder: "brv-export-123456" is true here and false above.
    EXPECT_EQ(IsSetFolderName(c.name), c.folder) << WideToUtf8(c.name);
  }
}

// The form of the path outranks the name: "\\nas\" plus the set's name ends in the right name and
// still reads as Root, as does a relative path. Entries count by kind as well as by name, so a
// folder called TB_Mails.zip is foreign.
TEST(SetContents, OnlyAFolderHoldingNothingButASetMayBeDeleted) {
  using Verdict = SetFolderCheck::Verdict;
  const std::wstring set = L"14_12_2025#10_48_05";
  const std::wstring folder = L"D:\\B\\" + set;
  struct Case {
    const char* what;
    std::wstring folder;
    std::vector<FolderEntry> content;
    std::vector<FolderEntry> exportFolder;  // inside brv-export-1, when the content names it
    Verdict verdict;
    // Relative to the set's folder, so a find one level down carries the export folder's name in
    // front; empty for the verdicts other than Foreign.
    std::wstring foreign;
  } const cases[] = {
      {"a whole set", folder,
       {{L"bck_info.dat", false, 1}, {L"TB_Mails.zip", false, 1}, {L"TB_Prog.zip", false, 1},
        {L"Variable_Data.zip", false, 1}, {L"TheBat!.reg", false, 1}},
       {}, Verdict::OnlySet, L""},
      {"an empty folder", folder, {}, {}, Verdict::OnlySet, L""},
      {"a killed run's leftovers", folder,
       {{L"bck_info.dat", false, 1}, {L"TB_Prog.zip.0000ffff.tmp", false, 1}, {L"brv-export-1", true, 0}},
       {{L"TheBat!.reg.1-2.part", false, 1}}, Verdict::OnlySet, L""},
      {"a stranger's file", folder, {{L"bck_info.dat", false, 1}, {L"diary.txt", false, 1}}, {}, Verdict::Foreign,
       L"diary.txt"},
      {"a sub-folder", folder, {{L"bck_info.dat", false, 1}, {L"Home", true, 0}}, {}, Verdict::Foreign, L"Home"},
      {"an archive's name on a folder", folder, {{L"TB_Mails.zip", true, 0}}, {}, Verdict::Foreign, L"TB_Mails.zip"},
      {"a stranger in the export folder", folder, {{L"brv-export-1", true, 0}}, {{L"evil.exe", false, 1}},
       Verdict::Foreign, L"brv-export-1\\evil.exe"},
      {"a folder in the export folder", folder, {{L"brv-export-1", true, 0}}, {{L"TheBat!.reg", true, 0}},
       Verdict::Foreign, L"brv-export-1\\TheBat!.reg"},
      {"another name", L"D:\\B\\other", {}, {}, Verdict::NotNamedBySet, L""},
      {"a drive", L"D:\\", {}, {}, Verdict::Root, L""},
      {"a drive without its backslash", L"D:", {}, {}, Verdict::Root, L""},
      {"a share", L"\\\\nas\\" + set, {}, {}, Verdict::Root, L""},
      {"a relative path", L"B\\" + set, {}, {}, Verdict::Root, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDisk disk;
    disk.folders[WithoutTrailingBackslash(c.folder)] = c.content;
    disk.folders[WithoutTrailingBackslash(c.folder) + L"\\brv-export-1"] = c.exportFolder;
    // The extra backslash gives the folder the form the store keeps. For the bare drive "D:" it
    // makes "D:\", and for "D:\" it makes a doubled one; both must still be Root.
    const SetFolderCheck check = CheckSetFolder(disk, c.folder + L"\\", set);
    EXPECT_EQ(check.verdict, c.verdict);
    EXPECT_EQ(check.foreign, c.foreign);
    EXPECT_EQ(check.Deletable(), c.verdict == Verdict::OnlySet);
  }
}
