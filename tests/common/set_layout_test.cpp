/*
 * These tests pin down the fixed names in a backup set: its archives, its description keys, and
 * the date and time form of its own name. Lookups are checked in both directions, from source to
 * key and back, and from time to name and back. Sets already on disk are found by these spellings,
 * so a changed expectation here means older sets may no longer be recognised.
 */
#include "common/set_layout.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace brv {
namespace {

TEST(SetLayout, EachSourceHasItsArchivesAndItsKey) {
  struct Case {
    BackupSource source;
    const wchar_t* archive;
    const wchar_t* olderArchive;
    const wchar_t* key;
  };
  const Case cases[] = {
      {BackupSource::mail, L"TB_Mails.zip", L"TB_Mails.tbz", L"TB_Mail_Dir"},
      {BackupSource::program, L"TB_Prog.zip", L"TB_Prog.tbz", L"TB_Prog_Dir"},
      {BackupSource::variable, L"Variable_Data.zip", L"Variable_Data.tbz", L"Variable_Dir"},
  };
  for (const Case& c : cases) {
    const SourceFileNames& names = FileNamesOf(c.source);
    // The fields are plain pointers, so the text has to be compared; EXPECT_EQ would compare
    // addresses.
    EXPECT_STREQ(names.archive, c.archive);
    EXPECT_STREQ(names.olderArchive, c.olderArchive);
    EXPECT_STREQ(names.descriptionKey, c.key);
    EXPECT_EQ(SourceOfDescriptionKey(c.key), c.source);
  }
  // TB_Reg is a key of the description too, but it belongs to none of the three sources. The next
  // line shows that keys, unlike file names, match by exact case.
  EXPECT_EQ(SourceOfDescriptionKey(L"TB_Reg"), std::nullopt);
  EXPECT_EQ(SourceOfDescriptionKey(L"tb_mail_dir"), std::nullopt);
}

// Length alone is not enough: "14_12_25#10_48_05__" has the right 19 characters with its
// separators out of place. A sign or blank in a digit's place is refused too, although common
// number conversions accept both.
TEST(SetLayout, ParseSetNameTakesOnlyTheFormSetNameWrites) {
  struct Case {
    const wchar_t* name;
    std::optional<WallClockTime> time;
  };
  const Case cases[] = {
      {L"14_12_2025#10_48_05", WallClockTime{2025, 12, 14, 10, 48, 5}},
      {L"01_03_2026#09_05_03", WallClockTime{2026, 3, 1, 9, 5, 3}},
      // The calendar is the reader's business: the form alone counts here.
      {L"99_99_9999#99_99_99", WallClockTime{9999, 99, 99, 99, 99, 99}},
      {L"00_00_0000#00_00_00", WallClockTime{0, 0, 0, 0, 0, 0}},
      {L"14_12_2025_10_48_05", std::nullopt},
      {L"14-12-2025#10-48-05", std::nullopt},
      {L"4_12_2025#10_48_05", std::nullopt},
      {L"14_12_2025#10_48_05x", std::nullopt},
      {L"14_12_25#10_48_05__", std::nullopt},
      {L"+4_12_2025#10_48_05", std::nullopt},
      {L" 4_12_2025#10_48_05", std::nullopt},
      {L"14_12_2025#10_48_0a", std::nullopt},
      {L"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSetName(c.name), c.time);
  // Six different one- or four-digit values, so a swapped field or a missing leading zero would
  // break the round trip through "02_01_2026#03_04_05".
  const WallClockTime time{2026, 1, 2, 3, 4, 5};
  EXPECT_EQ(ParseSetName(SetName(time)), time);
}

TEST(SetLayout, SetFolderAndCaption) {
  EXPECT_EQ(SetFolder(L"D:\\Backups", L"14_12_2025#10_48_05"), L"D:\\Backups\\14_12_2025#10_48_05\\");
  EXPECT_EQ(BackupCaption(SplitBackupName(L"14_12_2025#10_48_05", false)), L"14.12.2025 10:48:05");
}

}  // namespace
}  // namespace brv
