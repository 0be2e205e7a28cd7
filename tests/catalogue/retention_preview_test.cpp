/*
 * Exercises the forecast of which backup sets a retention rule would delete if a backup ran at a
 * given moment, plus the captions that show it and the marks that exempt a set. Catalogue fills a
 * fake store and a fake disk with the same sets; SetsTheNextBackupRemoves reads both and returns
 * names, compared as std::set, so order plays no part. The next backup has no entry yet but
 * already takes a place in the count. MarkRetentionRows gets fixed names, and the keep-mark test
 * works on a settings file, each step building on the state the last one left.
 */
#include <gtest/gtest.h>

#include "catalogue/keep_marks.hpp"
#include "catalogue/retention_preview.hpp"
#include "catalogue_fakes.hpp"
#include "ini/settings_file.hpp"
#include "support/local_file_store.hpp"
#include "support/scratch_folder.hpp"

using namespace brv;
using namespace brv::catalogue;
using namespace brv::catalogue::test;

namespace {

using Names = std::set<std::wstring>;

// The 7, 4 and 12 are the day, week and month windows, which a Newest rule does not use. The
// second member names a refused stored value; nullopt means none was refused, so the policy
// applies.
RetentionSettings Newest(int n) { return {{KeepMode::Newest, n, 7, 4, 12}, std::nullopt}; }
// The 10 fills the place of the Newest count and has no effect here: the thin-out cases remove
// sets although their catalogues hold fewer than ten.
RetentionSettings ThinOut(int days, int weeks, int months) {
  return {{KeepMode::ThinOut, 10, days, weeks, months}, std::nullopt};
}


// Sets in the standard folder D:\Backup, one each of the dates given, plus a damaged, a half, a
// foreign and a mixed set among them, all older than the plain ones.
struct Catalogue {
  // Four sets come on top of the plain ones, hence the size() + 4 further down. Each is exempt for
  // a reason of its own, so a removal list naming one of them shows which exemption broke.
  explicit Catalogue(const std::vector<std::wstring>& plain) {
    for (const auto& name : plain) Own(name);
    Own(L"01_06_2026#10_00_00");  // damaged: its description lacks the last key
    disk.descriptions[L"D:\\Backup\\01_06_2026#10_00_00\\bck_info.dat"].erase(L"TB_Reg");
    Own(L"02_06_2026#10_00_00");  // half: its archive is gone
    disk.files.erase(L"D:\\Backup\\02_06_2026#10_00_00\\TB_Mails.zip");
    Own(L"03_06_2026#10_00_00", {{L"notes.txt", false, 5}});  // something of the user's inside
    // Entered by hand because Own builds only folders below D:\Backup. The set is complete, so its
    // place outside the standard folder is all that keeps it.
    store.entries.emplace_back(L"04_06_2026#10_00_00", L"E:\\Other\\04_06_2026#10_00_00\\");
    AddCompleteSet(disk, L"E:\\Other\\04_06_2026#10_00_00");
  }
  // The entry ends in a backslash, the disk's folder name does not. Both must otherwise agree, as
  // the store and the disk are joined only through this path.
  void Own(const std::wstring& name, std::vector<FolderEntry> extra = {}) {
    store.entries.emplace_back(name, L"D:\\Backup\\" + name + L"\\");
    AddCompleteSet(disk, L"D:\\Backup\\" + name, std::move(extra));
  }
  FakeDisk disk;
  FakeStore store;
};

TEST(RetentionPreview, MarksWhatTheNextBackupWouldRemove) {
  // Newest 3 with 01_12 and 04_12 marked, worked through: the next set, 05_12 and 04_12 fill the
  // three places, since a marked set counts too. 01_12 stays for its mark alone, leaving 02_12 and
  // 03_12 to go.
  const std::vector<std::wstring> december = {L"01_12_2026#10_00_00", L"02_12_2026#10_00_00", L"03_12_2026#10_00_00",
                                              L"04_12_2026#10_00_00", L"05_12_2026#10_00_00"};
  // On 2.1.2027 seven days reach back to 27.12, which covers the last two sets. Of two months,
  // December has nothing left to keep and November keeps its newest, 20_11. With one month
  // November is out of reach, so 20_11 goes and 15_11 stays only by its mark.
  const std::vector<std::wstring> yearEnd = {L"01_10_2026#10_00_00", L"15_11_2026#10_00_00", L"20_11_2026#10_00_00",
                                             L"31_12_2026#23_59_59", L"01_01_2027#00_00_00"};
  struct Case {
    const char* what;
    std::vector<std::wstring> sets;
    RetentionSettings rule;
    Names marks;
    WallClockTime now;
    Names removed;
    // Rows without findings leave it out. A name given here neither goes nor fills a place: with
    // 05_12 damaged, newest 2 keeps the next set and 04_12.
    Names damaged = {};  // found damaged by a check
  } const cases[] = {
      {"keep all: nothing", december, RetentionSettings{}, {}, {2026, 12, 6, 10, 0, 0}, {}},
      {"newest 2: the next set and the newest one stay", december, Newest(2), {},
       {2026, 12, 6, 10, 0, 0},
       {L"01_12_2026#10_00_00", L"02_12_2026#10_00_00", L"03_12_2026#10_00_00", L"04_12_2026#10_00_00"}},
      {"newest 1: the next set takes the one place, and the newest stays beside it", december,
       Newest(1), {}, {2026, 12, 6, 10, 0, 0},
       {L"01_12_2026#10_00_00", L"02_12_2026#10_00_00", L"03_12_2026#10_00_00", L"04_12_2026#10_00_00"}},
      {"a refused value: nothing", december, {{KeepMode::Newest, 1, 7, 4, 12}, L"Keep_Last=0"}, {},
       {2026, 12, 6, 10, 0, 0}, {}},
      {"newest 3 with two marked sets", december, Newest(3),
       {L"01_12_2026#10_00_00", L"04_12_2026#10_00_00"}, {2026, 12, 6, 10, 0, 0},
       {L"02_12_2026#10_00_00", L"03_12_2026#10_00_00"}},
      {"newest 10: more places than sets", december, Newest(10), {}, {2026, 12, 6, 10, 0, 0},
       {}},
      {"thin out across the year end", yearEnd, ThinOut(7, 0, 2), {}, {2027, 1, 2, 9, 0, 0},
       {L"01_10_2026#10_00_00", L"15_11_2026#10_00_00"}},
      {"thin out, one month", yearEnd, ThinOut(7, 0, 1), {L"15_11_2026#10_00_00"},
       {2027, 1, 2, 9, 0, 0}, {L"01_10_2026#10_00_00", L"20_11_2026#10_00_00"}},
      {"newest 2 with a damaged newest set: it stays, and the sound one before it too", december,
       Newest(2), {}, {2026, 12, 6, 10, 0, 0},
       {L"01_12_2026#10_00_00", L"02_12_2026#10_00_00", L"03_12_2026#10_00_00"}, {L"05_12_2026#10_00_00"}},
  };
  for (const Case& c : cases) {
    // Built afresh for each row, so that the checks on deletions and entries speak for that row
    // alone.
    Catalogue catalogue(c.sets);
    EXPECT_EQ(SetsTheNextBackupRemoves(catalogue.store, catalogue.disk, c.rule, c.marks, c.damaged, L"D:\\Backup\\", c.now),
              c.removed)
        << c.what;
    EXPECT_TRUE(catalogue.disk.deleted.empty()) << c.what << ": a preview deletes nothing";
    EXPECT_EQ(catalogue.store.entries.size(), c.sets.size() + 4) << c.what;
  }
}

TEST(RetentionPreview, ASetOfTheSameSecondIsOlderThanTheNextBackup) {
  // The next backup ranks first; the set of the same second is the newest before it and stays.
  Catalogue catalogue({L"01_12_2026#10_00_00", L"05_12_2026#10_00_00", L"06_12_2026#10_00_00"});
  // A time equal to now still counts as past; had it counted as later, 06_12 would be undated and
  // 05_12 would stay in its stead.
  EXPECT_EQ(SetsTheNextBackupRemoves(catalogue.store, catalogue.disk, Newest(2), {}, {}, L"D:\\Backup\\",
                                     {2026, 12, 6, 10, 0, 0}),
            (Names{L"01_12_2026#10_00_00", L"05_12_2026#10_00_00"}));
}

// Given D:\Backup\, the same rule would take 01_12: the next set fills the one place and 02_12
// stays as the newest before it.
TEST(RetentionPreview, WithoutAStandardFolderNoSetIsTheRulesToRemove) {
  Catalogue catalogue({L"01_12_2026#10_00_00", L"02_12_2026#10_00_00"});
  EXPECT_EQ(SetsTheNextBackupRemoves(catalogue.store, catalogue.disk, Newest(1), {}, {}, L"", {2026, 12, 6, 10, 0, 0}),
            Names{});
}

TEST(RetentionPreview, TheCaptionsCarryTheMarks) {
  // The last field, the set's name, ties a row to the name lists; the folders here deliberately
  // share nothing with it.
  std::vector<ListRow> rows = {{L"01.12.2026 10:00:00", 1, L"D:\\B\\1\\", L"01_12_2026#10_00_00"},
                               {L"02.12.2026 10:00:00", 1, L"D:\\B\\2\\", L"02_12_2026#10_00_00"},
                               {L"03.12.2026 10:00:00", 1, L"D:\\B\\3\\", L"03_12_2026#10_00_00"}};
  FakeMessages messages;
  MarkRetentionRows(rows, {L"01_12_2026#10_00_00"}, {L"02_12_2026#10_00_00"}, {L"03_12_2026#10_00_00"}, messages);
  EXPECT_EQ(rows[0].caption, L"01.12.2026 10:00:00 " + messages.Text(kKeptMark));
  EXPECT_EQ(rows[1].caption, L"02.12.2026 10:00:00 " + messages.Text(kDoomedMark));
  EXPECT_EQ(rows[2].caption, L"03.12.2026 10:00:00 (undatiert)");
  // In the language of the language file.
  messages.language[kUndatedMark.id] = L"(undated)";
  // The mark is appended to whatever caption is there, so the caption must be reset before a
  // second call or it would carry two marks.
  rows[2].caption = L"03.12.2026 10:00:00";
  MarkRetentionRows(rows, {}, {}, {L"03_12_2026#10_00_00"}, messages);
  EXPECT_EQ(rows[2].caption, L"03.12.2026 10:00:00 (undated)");
}

TEST(RetentionPreview, SetsTheRuleCannotPlaceInTimeAreMarkedAndNeverToBeRemoved) {
  // Newest 1 with sets whose names give no date, or one after now, or are borne by two
  // entries: none of them is to be removed, and they take no place from the dated ones.
  Catalogue catalogue({L"30_11_2026#10_00_00", L"01_12_2026#10_00_00", L"02_12_2026#10_00_00",
                       L"31_12_9999#23_59_59", L"06_12_2026#10_00_01", L"31_02_2026#10_00_00",
                       L"01_01_0000#10_00_00", L"1_12_2026#10_00_00", L"03_12_2026#10_00_00"});
  // Same name and same folder as the entry before: a doubled name is enough to make it undated,
  // though its date is real and past.
  catalogue.store.entries.emplace_back(L"03_12_2026#10_00_00", L"D:\\Backup\\03_12_2026#10_00_00\\");
  const WallClockTime now{2026, 12, 6, 10, 0, 0};
  const Names undated = {L"31_12_9999#23_59_59", L"06_12_2026#10_00_01", L"31_02_2026#10_00_00",
                         L"01_01_0000#10_00_00", L"1_12_2026#10_00_00", L"03_12_2026#10_00_00"};
  // The damaged, half and foreign sets from June are absent here, because only names, their number
  // and now decide, not the state on disk.
  EXPECT_EQ(UndatedSetNames(catalogue.store, now), undated);
  // Whatever the rule, and also when it keeps all: it is the names that say it.
  EXPECT_EQ(UndatedSetNames(catalogue.store, {2026, 12, 6, 10, 0, 1}).count(L"06_12_2026#10_00_01"), 0u);
  // The next set takes the one place and 02_12 stays as the newest dated set before it.
  EXPECT_EQ(SetsTheNextBackupRemoves(catalogue.store, catalogue.disk, Newest(1), {}, {}, L"D:\\Backup\\", now),
            (Names{L"30_11_2026#10_00_00", L"01_12_2026#10_00_00"}));
}

TEST(KeepMarks, TheToggleMarksAndUnmarksInItsOwnSection) {
  brv::test::ScratchFolder scratch("keep-marks");
  SettingsFile settings(scratch.W() + L"/brv_settings.dat", brv::test::LocalFiles());
  settings.WriteString(L"BCK", L"01_12_2026#10_00_00", L"D:\\B\\1\\");
  // Only the value 1 has been shown to mark; a 0 leaves the key present but the set unmarked, so
  // the later toggle must mark it rather than delete the key.
  settings.WriteString(kKeepSection, L"02_12_2026#10_00_00", L"0");  // a hand edit: not marked
  EXPECT_TRUE(ToggleKeepMark(settings, L"01_12_2026#10_00_00"));
  EXPECT_EQ(settings.ReadString(kKeepSection, L"01_12_2026#10_00_00", L""), L"1");
  EXPECT_EQ(ReadKeepMarks(settings), Names{L"01_12_2026#10_00_00"});
  EXPECT_TRUE(ToggleKeepMark(settings, L"02_12_2026#10_00_00"));
  EXPECT_EQ(ReadKeepMarks(settings), (Names{L"01_12_2026#10_00_00", L"02_12_2026#10_00_00"}));
  EXPECT_FALSE(ToggleKeepMark(settings, L"01_12_2026#10_00_00"));
  // Unmarking deletes the key instead of writing 0, so no leftovers gather in the section.
  EXPECT_FALSE(settings.ValueExists(kKeepSection, L"01_12_2026#10_00_00"));
  RemoveKeepMark(settings, L"02_12_2026#10_00_00");
  RemoveKeepMark(settings, L"09_12_2026#10_00_00");  // never marked: nothing to do
  EXPECT_EQ(ReadKeepMarks(settings), Names{});
  EXPECT_EQ(settings.ReadString(L"BCK", L"01_12_2026#10_00_00", L""), L"D:\\B\\1\\") << "the catalogue untouched";
}

}  // namespace
