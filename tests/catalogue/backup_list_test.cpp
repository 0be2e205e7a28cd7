/*
 * Exercises the reading of the backup list against a catalogue, disk and message box held in
 * memory, then the two decisions beneath it: what state a set is in and whether its folder may be
 * deleted. A catalogue entry whose set is complete becomes a row, one whose folder is gone is
 * dropped silently, and a broken one leads to a question whose answer decides over entry and
 * folder. The fakes record reads, listings, questions and deletions, so the tests check what was
 * done as well as what was returned. FakeDisk only notes a deletion and keeps the folder.
 */
#include <gtest/gtest.h>

#include "catalogue/backup_list.hpp"
#include "catalogue/set_state.hpp"
#include "catalogue_fakes.hpp"
#include "common/codepage.hpp"

using namespace brv;
using namespace brv::catalogue;
using namespace brv::catalogue::test;

namespace {

constexpr std::uint64_t kGiB = 1ull << 30;
// TB_Reg is the key that makes a set complete; a description with TB_Mail_Dir alone counts as half
// written.
const std::map<std::wstring, std::wstring> kComplete = {{L"TB_Mail_Dir", L"C:\\Mail"}, {L"TB_Reg", L"TheBat!.reg"}};

}  // namespace

TEST(ReadBackupList, KeepsCompleteSetsDropsVanishedOnesAndOffersBrokenOnes) {
  struct Case {
    const wchar_t* name;
    enum { Complete, Vanished, NoDescription, HalfWritten } state;
    // Yes removes both the folder and the entry, No keeps both; either way the broken set gets no
    // row.
    bool answer;       // to MSG_26, when asked
    bool listed, asked, folderDeleted, entryKept;
  } const cases[] = {
      {L"14_12_2025#10_48_05", Case::Complete, true, true, false, false, true},
      {L"13_12_2025#10_48_05", Case::Vanished, true, false, false, false, false},
      {L"12_12_2025#10_48_05", Case::NoDescription, true, false, true, true, false},
      {L"11_12_2025#10_48_05", Case::NoDescription, false, false, true, false, true},
      {L"10_12_2025#10_48_05", Case::HalfWritten, true, false, true, true, false},
      {L"09_12_2025#10_48_05", Case::HalfWritten, false, false, true, false, true},
  };
  FakeStore store;
  FakeDisk disk;
  FakeMessages messages;
  for (const Case& c : cases) {
    const std::wstring folder = std::wstring(L"D:\\B\\") + c.name;
    // The entry ends in a backslash while the disk is keyed without one; FakeDisk strips it on
    // lookup.
    store.entries.emplace_back(c.name, folder + L"\\");
    if (c.state == Case::Complete) disk.AddSet(folder, kComplete, {{L"TB_Mails.zip", false, 5 * kGiB + 2048}});
    if (c.state == Case::NoDescription) disk.folders[folder] = {};
    if (c.state == Case::HalfWritten) disk.AddSet(folder, {{L"TB_Mail_Dir", L"C:\\Mail"}});
    // Answers are handed out first in, first out, so they fit their sets only while the list is
    // worked through in catalogue order.
    if (c.state != Case::Vanished && c.asked) messages.answers.push_back(c.answer);
  }

  const std::vector<ListRow> rows = ReadBackupList(store, disk, messages);

  size_t asked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.name));
    const std::wstring folder = std::wstring(L"D:\\B\\") + c.name;
    const bool listed = std::any_of(rows.begin(), rows.end(), [&](const ListRow& r) { return r.setName == c.name; });
    EXPECT_EQ(listed, c.listed);
    // No language text is set here, so the built-in German wording is expected, with the set name
    // filled in.
    const bool wasAsked = std::find(messages.asked.begin(), messages.asked.end(),
                                    std::wstring(L"Das Backup \"") + c.name +
                                        L"\" ist Fehlerhaft - soll es gel\u00f6scht werden?") != messages.asked.end();
    EXPECT_EQ(wasAsked, c.asked);
    asked += wasAsked;
    // The recorded path is compared as passed, so the deletion has to name the folder without its
    // trailing backslash.
    EXPECT_EQ(std::count(disk.deleted.begin(), disk.deleted.end(), folder), c.folderDeleted ? 1 : 0);
    const bool kept = std::any_of(store.entries.begin(), store.entries.end(), [&](auto& e) { return e.first == c.name; });
    EXPECT_EQ(kept, c.entryKept);
  }
  // Catches surplus questions, such as one asked twice or one with another text, which the search
  // per set would miss.
  EXPECT_EQ(asked, messages.asked.size());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].caption, L"14.12.2025 10:48:05");
  // 5 GiB are 5242880 KiB and 2048 bytes add 2; the 40 bytes of bck_info.dat vanish in the
  // division.
  EXPECT_EQ(rows[0].sizeKiB, 5242882u) << "sizes beyond 4 GiB in full";
  EXPECT_EQ(rows[0].folder, L"D:\\B\\14_12_2025#10_48_05\\");
  // Entries are removed along the way, yet the catalogue is fetched only once.
  EXPECT_EQ(store.reads, 1);
}

TEST(ReadBackupList, TakesTheLanguageTextAndHandEditedValues) {
  FakeStore store;
  FakeDisk disk;
  FakeMessages messages;
  messages.language[L"MSG_26"] = L"The Backup \"%s\" is damaged - delete this Backup?";
  // Yes is scripted on purpose: the drive is spared although the user agrees to the deletion.
  messages.answers = {true, true};
  store.entries = {
      {L"10_12_2025#10_48_05", L"D:\\B\\10_12_2025#10_48_05"},  // no trailing backslash: still sound
      {L"09_12_2025#10_48_05", L"D:\\"},                         // a drive: never deleted
      {L"08_12_2025#10_48_05", L"error"},                        // no folder at all
  };
  disk.AddSet(L"D:\\B\\10_12_2025#10_48_05", kComplete, {{L"a", false, 3 * kGiB}});
  // An existing but empty root counts as damaged and leads to the question; were it absent, the
  // entry would be dropped without one.
  disk.folders[L"D:"] = {};

  const std::vector<ListRow> rows = ReadBackupList(store, disk, messages);

  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].folder, L"D:\\B\\10_12_2025#10_48_05");
  EXPECT_EQ(rows[0].sizeKiB, 3145728u);
  EXPECT_EQ(messages.asked, std::vector<std::wstring>{L"The Backup \"09_12_2025#10_48_05\" is damaged - delete this Backup?"});
  EXPECT_TRUE(disk.deleted.empty());
  // The drive's entry and the one without a folder are both gone; only the sound set remains.
  EXPECT_EQ(store.entries.size(), 1u);
}

TEST(ReadBackupList, EmptyCatalogueGivesNoRowsAndNoQuestions) {
  FakeStore store;
  FakeDisk disk;
  FakeMessages messages;
  EXPECT_TRUE(ReadBackupList(store, disk, messages).empty());
  EXPECT_TRUE(messages.asked.empty());
  EXPECT_TRUE(messages.shown.empty());
}

TEST(ReadBackupList, WalksEveryFolderOfEachSetOnce) {
  FakeStore store;
  FakeDisk disk;
  FakeMessages messages;
  for (int i = 0; i < 50; ++i) {
    // The day repeats after nine sets, but the seconds run from 10 to 59, so the 50 names stay
    // distinct.
    const std::wstring name = L"0" + std::to_wstring(i % 9 + 1) + L"_01_2026#10_00_" + std::to_wstring(10 + i);
    const std::wstring folder = L"D:\\B\\" + name;
    store.entries.emplace_back(name, folder + L"\\");
    disk.AddSet(folder, kComplete, {{L"TB_Mails.zip", false, 1000}, {L"sub", true, 0}});
    disk.folders[folder + L"\\sub"] = {{L"x", false, 24}};
  }
  const std::vector<ListRow> rows = ReadBackupList(store, disk, messages);
  ASSERT_EQ(rows.size(), 50u);
  // 1000 bytes, 40 for the description and 24 in the sub-folder make 1064, which is 1 KiB rounded
  // down.
  EXPECT_EQ(rows[0].sizeKiB, 1u);
  // Two folders for each of 50 sets. Listings are counted by the path as passed, so asking for one
  // folder with and without the backslash would raise this number.
  EXPECT_EQ(disk.listings.size(), 100u);
  for (const auto& [folder, count] : disk.listings) EXPECT_EQ(count, 1) << WideToUtf8(folder);
}

TEST(SetState, TellsVanishedDamagedIncompleteAndCompleteSetsApart) {
  FakeDisk disk;
  disk.folders[L"D:\\empty"] = {};
  disk.AddSet(L"D:\\half", {{L"TB_Prog_Dir", L"C:\\TB"}});
  // No source folder is recorded, yet the set is complete: the registry step alone decides.
  disk.AddSet(L"D:\\whole", {{L"TB_Reg", L"TheBat!.reg"}});
  EXPECT_EQ(InspectSet(disk, L"D:\\gone\\"), SetState::Vanished);
  EXPECT_EQ(InspectSet(disk, L"D:\\empty\\"), SetState::Damaged);
  EXPECT_EQ(InspectSet(disk, L"D:\\half"), SetState::Incomplete);
  EXPECT_EQ(InspectSet(disk, L"D:\\whole\\"), SetState::Complete);
  EXPECT_EQ(InspectSet(disk, L"D:\\whole"), SetState::Complete);
}

// The last part of the path must equal the set name, ignoring case, and must lie below a root. A
// server name after two backslashes, a bare relative name and an empty set name are therefore
// refused, which keeps a hand-edited entry from deleting a foreign folder.
TEST(SetState, OnlyAFolderNamedByItsSetBelowARootMayBeDeleted) {
  struct Case {
    const wchar_t* folder;
    const wchar_t* set;
    bool deletable;
  } const cases[] = {
      {L"D:\\B\\14_12_2025#10_48_05\\", L"14_12_2025#10_48_05", true},
      {L"D:\\B\\14_12_2025#10_48_05", L"14_12_2025#10_48_05", true},
      {L"D:\\14_12_2025#10_48_05\\", L"14_12_2025#10_48_05", true},
      {L"D:\\b\\backup", L"BACKUP", true},
      {L"D:\\", L"14_12_2025#10_48_05", false},
      {L"D:\\B\\other\\", L"14_12_2025#10_48_05", false},
      {L"\\\\14_12_2025#10_48_05", L"14_12_2025#10_48_05", false},
      {L"14_12_2025#10_48_05", L"14_12_2025#10_48_05", false},
      {L"D:\\B\\x", L"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDeletableSetFolder(c.folder, c.set), c.deletable) << WideToUtf8(c.folder);
}
