// The retention rule's keys in the settings file: what hand-edited values read as, and what the
// settings window's dialog writes.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/retention_run.hpp"
#include "common/codepage.hpp"
#include "ini/settings_file.hpp"
#include "support/local_file_store.hpp"
#include "support/scratch_folder.hpp"

using namespace brv;
using namespace brv::catalogue;

namespace {

std::string Policy(const RetentionPolicy& p) {
  return std::to_string(static_cast<int>(p.mode)) + " " + std::to_string(p.keepLast) + " " +
         std::to_string(p.keepDays) + " " + std::to_string(p.keepWeeks) + " " + std::to_string(p.keepMonths);
}

struct File {
  brv::test::ScratchFolder folder{"retention-settings"};
  std::filesystem::path path = folder.File("brv_settings.dat");
  SettingsFile settings{Utf8ToWide(path.string()), brv::test::LocalFiles()};
};

}  // namespace

TEST(RetentionSettings, HandEditedValuesReadAsTheRuleApplies) {
  struct Case {
    const char* infos;     // lines of section INFOS
    const char* read;      // mode, last, days, weeks, months
    const char* refused;   // the value named as refused, "" for none
  } const cases[] = {
      {"", "0 10 7 4 12", ""},
      {"Keep_Mode=1\r\nKeep_Last=3\r\n", "1 3 7 4 12", ""},
      {"keep_mode=2\r\nKEEP_DAYS=3\r\nKeep_Weeks=0\r\nKeep_Months=24\r\n", "2 10 3 0 24", ""},
      {"Keep_Mode=1\r\nKeep_Last=1\r\n", "1 1 7 4 12", ""},
      {"Keep_Mode=2\r\nKeep_Days=999\r\nKeep_Weeks=999\r\nKeep_Months=999\r\n", "2 10 999 999 999", ""},
      // Not a whole number within its range: the rule is off for the run, and the value named.
      {"Keep_Mode=7\r\nKeep_Last=3\r\n", "0 3 7 4 12", "Keep_Mode=7"},
      {"Keep_Mode=one\r\n", "0 10 7 4 12", "Keep_Mode=one"},
      {"Keep_Mode=1\r\nKeep_Last=abc\r\nKeep_Days=\r\n", "0 10 7 4 12", "Keep_Last=abc"},
      {"Keep_Mode=1\r\nKeep_Last=0\r\nKeep_Days=-5\r\nKeep_Weeks=50000\r\n", "0 10 7 4 12", "Keep_Last=0"},
      {"Keep_Mode=1\r\nKeep_Last=1000\r\n", "0 10 7 4 12", "Keep_Last=1000"},
      {"Keep_Mode=2\r\nKeep_Days=3\r\nKeep_Weeks=-1\r\nKeep_Months=x\r\n", "0 10 3 4 12", "Keep_Weeks=-1"},
      // Numbers the mode does not use are not its business.
      {"Keep_Mode=2\r\nKeep_Last=0\r\n", "2 10 7 4 12", ""},
      {"Keep_Mode=1\r\nKeep_Last=3\r\nKeep_Days=-5\r\n", "1 3 7 4 12", ""},
      // Written as the settings file writes numbers elsewhere.
      {"Keep_Mode=0x2\r\nKeep_Last=$A\r\n", "2 10 7 4 12", ""},
  };
  for (const Case& c : cases) {
    File file;
    brv::test::Put(file.path, std::string("[INFOS]\r\nlang=0\r\n") + c.infos);
    const RetentionSettings read = ReadRetentionPolicy(file.settings);
    EXPECT_EQ(Policy(read.policy), c.read) << c.infos;
    EXPECT_EQ(read.refusedSetting.value_or(L""), Utf8ToWide(c.refused)) << c.infos;
  }
}

TEST(RetentionSettings, WritesTheModeAndOnlyTheNumbersItUses) {
  struct Case {
    RetentionPolicy written;
    const char* file;  // the whole file after the write, over "lang=0" and an old Keep_Last
  } const cases[] = {
      {{KeepMode::All, 5, 1, 2, 3}, "[INFOS]\r\nlang=0\r\nKeep_Last=8\r\nKeep_Mode=0\r\n"},
      {{KeepMode::Newest, 3, 1, 2, 3}, "[INFOS]\r\nlang=0\r\nKeep_Last=3\r\nKeep_Mode=1\r\n"},
      {{KeepMode::ThinOut, 5, 14, 0, 999},
       "[INFOS]\r\nlang=0\r\nKeep_Last=8\r\nKeep_Mode=2\r\nKeep_Days=14\r\nKeep_Weeks=0\r\nKeep_Months=999\r\n"},
  };
  for (const Case& c : cases) {
    File file;
    brv::test::Put(file.path, "[INFOS]\r\nlang=0\r\nKeep_Last=8\r\n");
    WriteRetentionPolicy(file.settings, c.written);
    EXPECT_EQ(brv::test::Get(file.path), c.file) << Policy(c.written);
    // What was written reads back as the rule the next backup applies.
    RetentionPolicy expected = c.written;
    if (expected.mode != KeepMode::Newest) expected.keepLast = 8;
    if (expected.mode != KeepMode::ThinOut) expected = {expected.mode, expected.keepLast, 7, 4, 12};
    EXPECT_EQ(Policy(ReadRetentionPolicy(file.settings).policy), Policy(expected));
  }
}
