#include <gtest/gtest.h>

#include "backup/operation_guard.hpp"
#include "catalogue/backup_list.hpp"
#include "catalogue/half_written_sets.hpp"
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
    store.entries.emplace_back(c.name, folder + L"\\");
    if (c.state == Case::Complete) disk.AddSet(folder, kComplete, {{L"TB_Mails.zip", false, 5 * kGiB + 2048}});
    if (c.state == Case::NoDescription) disk.folders[folder] = {};
    if (c.state == Case::HalfWritten) disk.AddSet(folder, {{L"TB_Mail_Dir", L"C:\\Mail"}});
    if (c.state != Case::Vanished && c.asked) messages.answers.push_back(c.answer);
  }

  const std::vector<ListRow> rows = ReadBackupList(store, disk, messages);

  size_t asked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.name));
    const std::wstring folder = std::wstring(L"D:\\B\\") + c.name;
    const bool listed = std::any_of(rows.begin(), rows.end(), [&](const ListRow& r) { return r.setName == c.name; });
    EXPECT_EQ(listed, c.listed);
    const bool wasAsked = std::find(messages.asked.begin(), messages.asked.end(),
                                    std::wstring(L"Das Backup \"") + c.name +
                                        L"\" ist Fehlerhaft - soll es gel\u00f6scht werden?\r\n" + folder +
                                        L" (0 KB)") != messages.asked.end();
    EXPECT_EQ(wasAsked, c.asked);
    asked += wasAsked;
    EXPECT_EQ(std::count(disk.deleted.begin(), disk.deleted.end(), folder), c.folderDeleted ? 1 : 0);
    const bool kept = std::any_of(store.entries.begin(), store.entries.end(), [&](auto& e) { return e.first == c.name; });
    EXPECT_EQ(kept, c.entryKept);
  }
  EXPECT_EQ(asked, messages.asked.size());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].caption, L"14.12.2025 10:48:05");
  EXPECT_EQ(rows[0].sizeKiB, 5242882u) << "sizes beyond 4 GiB in full";
  EXPECT_EQ(rows[0].folder, L"D:\\B\\14_12_2025#10_48_05\\");
  EXPECT_EQ(store.reads, 1);
}

TEST(ReadBackupList, TakesTheLanguageTextAndHandEditedValues) {
  FakeStore store;
  FakeDisk disk;
  FakeMessages messages;
  messages.language[L"MSG_26"] = L"The Backup \"%s\" is damaged - delete this Backup?";
  messages.answers = {true, true};
  store.entries = {
      {L"10_12_2025#10_48_05", L"D:\\B\\10_12_2025#10_48_05"},  // no trailing backslash: still sound
      {L"09_12_2025#10_48_05", L"D:\\"},                         // a drive: never deleted
      {L"08_12_2025#10_48_05", L"error"},                        // no folder at all
  };
  disk.AddSet(L"D:\\B\\10_12_2025#10_48_05", kComplete, {{L"a", false, 3 * kGiB}});
  disk.folders[L"D:"] = {};

  const std::vector<ListRow> rows = ReadBackupList(store, disk, messages);

  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].folder, L"D:\\B\\10_12_2025#10_48_05");
  EXPECT_EQ(rows[0].sizeKiB, 3145728u);
  EXPECT_EQ(messages.asked, std::vector<std::wstring>{L"The Backup \"09_12_2025#10_48_05\" is damaged - delete this "
                                                      L"Backup?\r\nD:\\"});
  EXPECT_TRUE(disk.deleted.empty());
  EXPECT_EQ(messages.shown, std::vector<std::wstring>{L"Das Verzeichnis D:\\ wurde nicht gel\u00f6scht, denn es ist ein "
                                                      L"Laufwerk, eine Freigabe oder kein vollst\u00e4ndiger Pfad. Nur "
                                                      L"sein Eintrag wurde aus der Liste entfernt."});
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

TEST(ReadBackupList, KeepsSetsOnAnUnreachableVolumeAndDropsOnlyThoseWhoseVolumeIsThere) {
  FakeStore store;
  FakeDisk disk;
  FakeMessages messages;
  disk.offline = {L"E:\\", L"\\\\nas\\backups\\"};
  store.entries = {
      {L"01_01_2026#01_01_01", L"E:\\B\\01_01_2026#01_01_01\\"},       // unplugged disk
      {L"02_01_2026#02_02_02", L"\\\\nas\\backups\\02_01_2026#02_02_02\\"},  // sleeping share
      {L"03_01_2026#03_03_03", L"D:\\B\\03_01_2026#03_03_03\\"},       // drive there, folder gone
      {L"04_01_2026#04_04_04", L"\\\\nas\\other\\04_01_2026#04_04_04\\"},  // share there, folder gone
      {L"05_01_2026#05_05_05", L"B\\05_01_2026#05_05_05\\"},           // no volume at all
  };
  const std::vector<ListRow> rows = ReadBackupList(store, disk, messages);
  ASSERT_EQ(rows.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(rows[i].unavailable);
    EXPECT_EQ(rows[i].sizeKiB, 0u);
    EXPECT_EQ(rows[i].setName, store.entries[i].first);
    EXPECT_EQ(rows[i].folder, store.entries[i].second);
  }
  EXPECT_EQ(rows[0].caption, L"01.01.2026 01:01:01");
  ASSERT_EQ(store.entries.size(), 2u);
  EXPECT_EQ(store.entries[1].first, L"02_01_2026#02_02_02");
  EXPECT_TRUE(messages.asked.empty());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(disk.deleted.empty());
  EXPECT_TRUE(disk.listings.empty()) << "nothing is walked on a volume that is not there";
}

TEST(ReadBackupList, AnEntryNamingAFolderThatIsNoSetLosesOnlyItsEntry) {
  struct Case {
    const char* what;
    const wchar_t* name;
    const wchar_t* folder;
    std::vector<FolderEntry> content;
    const wchar_t* kept;  // the message, or empty when the folder goes
  } const cases[] = {
      {"the Windows folder", L"Windows", L"C:\\Windows\\", {{L"notepad.exe", false, 200 * 1024}, {L"system32", true, 0}},
       L"Das Verzeichnis C:\\Windows wurde nicht gel\u00f6scht, denn es enth\u00e4lt \"notepad.exe\", das zu keinem "
       L"Backup geh\u00f6rt. Nur sein Eintrag wurde aus der Liste entfernt."},
      {"the mail folder", L"The Bat!", L"C:\\Users\\u\\AppData\\Roaming\\The Bat!\\",
       {{L"TB_Mails.zip", false, 0}, {L"Home", true, 0}},
       L"Das Verzeichnis C:\\Users\\u\\AppData\\Roaming\\The Bat! wurde nicht gel\u00f6scht, denn es enth\u00e4lt "
       L"\"Home\", das zu keinem Backup geh\u00f6rt. Nur sein Eintrag wurde aus der Liste entfernt."},
      {"a folder of another name", L"01_01_2026#01_01_01", L"D:\\B\\other\\", {},
       L"Das Verzeichnis D:\\B\\other wurde nicht gel\u00f6scht, denn sein Name ist nicht der Name des Backups "
       L"\"01_01_2026#01_01_01\". Nur sein Eintrag wurde aus der Liste entfernt."},
      {"the archives of a set without its description", L"02_01_2026#02_02_02", L"D:\\B\\02_01_2026#02_02_02\\",
       {{L"TB_Mails.zip", false, 5000}, {L"TheBat!.reg", false, 20}}, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeStore store;
    FakeDisk disk;
    FakeMessages messages;
    store.entries = {{c.name, c.folder}};
    disk.folders[WithoutTrailingBackslash(c.folder)] = c.content;
    const std::vector<ListRow> rows = ReadBackupList(store, disk, messages);
    EXPECT_TRUE(rows.empty());
    ASSERT_EQ(messages.asked.size(), 1u);
    const std::wstring shownFolder = WithoutTrailingBackslash(c.folder);
    std::uint64_t bytes = 0;
    for (const FolderEntry& e : c.content) bytes += e.size;
    EXPECT_EQ(messages.asked[0], std::wstring(L"Das Backup \"") + c.name +
                                     L"\" ist Fehlerhaft - soll es gel\u00f6scht werden?\r\n" + shownFolder + L" (" +
                                     std::to_wstring(bytes / 1024) + L" KB)");
    EXPECT_TRUE(store.entries.empty());
    if (std::wstring(c.kept).empty()) {
      EXPECT_EQ(disk.deleted, std::vector<std::wstring>{shownFolder});
      EXPECT_TRUE(messages.shown.empty());
    } else {
      EXPECT_TRUE(disk.deleted.empty());
      EXPECT_EQ(messages.shown, std::vector<std::wstring>{c.kept});
    }
  }
}

TEST(SetState, AFolderOnAnUnreachableVolumeIsUnavailableNotVanished) {
  FakeDisk disk;
  disk.offline = {L"Q:\\"};
  EXPECT_EQ(InspectSet(disk, L"Q:\\B\\x\\"), SetState::Unavailable);
  EXPECT_EQ(InspectSet(disk, L"D:\\B\\x"), SetState::Vanished);
  EXPECT_EQ(InspectSet(disk, L"error"), SetState::Vanished);
}

TEST(SetState, VolumeRootOfDrivesSharesAndPathsWithoutOne) {
  struct Case {
    const wchar_t* path;
    const wchar_t* root;
  } const cases[] = {
      {L"D:\\B\\x\\", L"D:\\"},
      {L"d:\\", L"d:\\"},
      {L"D:", L"D:\\"},
      {L"D:/B", L"D:\\"},
      {L"\\\\nas\\backups\\B\\x", L"\\\\nas\\backups\\"},
      {L"\\\\nas\\backups", L"\\\\nas\\backups\\"},
      {L"\\\\nas\\", L""},
      {L"\\\\nas", L""},
      {L"\\\\\\x", L""},
      {L"D:B", L""},
      {L"B\\x", L""},
      {L"\\B\\x", L""},
      {L"error", L""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(VolumeRoot(c.path), c.root) << WideToUtf8(c.path);
}

namespace {

// The standard folder D:\B with one folder of each kind a listing can meet there.
struct StandardFolderScene {
  FakeStore store;
  FakeDisk disk;
  FakeMessages messages;
  backup::OperationSlot operations;
  std::vector<FolderEntry> children;
  void Folder(const std::wstring& name, std::vector<FolderEntry> entries) {
    children.push_back({name, true, 0});
    disk.folders[L"D:\\B\\" + name] = std::move(entries);
  }
  StandardFolderScene() {
    // Left by a killed run: archives, no description, no catalogue entry.
    Folder(L"20_12_2025#10_00_00", {{L"TB_Mails.zip", false, 4096}});
    Folder(L"21_12_2025#10_00_00", {{L"TB_Prog.zip.0123abcd.tmp", false, 10}, {L"TheBat!.reg", false, 24}});
    // Not what a run leaves: no archive, another name, something foreign, a file of the name.
    Folder(L"22_12_2025#10_00_00", {});
    Folder(L"Urlaub", {{L"TB_Mails.zip", false, 4096}});
    Folder(L"23_12_2025#10_00_00", {{L"TB_Mails.zip", false, 4096}, {L"photo.jpg", false, 1}});
    Folder(L"32_12_2025#10_00_00", {{L"TB_Mails.zip", false, 4096}});
    Folder(L"1_12_2025#10_00_00", {{L"TB_Mails.zip", false, 4096}});
    children.push_back({L"24_12_2025#10_00_00", false, 100});
    // Catalogued: the list's own rules judge it.
    Folder(L"25_12_2025#10_00_00", {{L"TB_Mails.zip", false, 4096}});
    store.entries.emplace_back(L"25_12_2025#10_00_00", L"D:\\B\\25_12_2025#10_00_00\\");
    // With its description, not catalogued: the search takes it up.
    disk.AddSet(L"D:\\B\\26_12_2025#10_00_00", kComplete, {{L"TB_Mails.zip", false, 4096}});
    children.push_back({L"26_12_2025#10_00_00", true, 0});
    disk.folders[L"D:\\B"] = children;
  }
};

}  // namespace

TEST(HalfWrittenSets, OnlySetFoldersThatARunLeftWithoutDescriptionOrEntry) {
  StandardFolderScene scene;
  std::vector<std::wstring> found;
  for (const HalfWrittenSet& half : FindHalfWrittenSets(scene.disk, L"D:\\B", scene.store.entries))
    found.push_back(half.name + L"|" + half.folder);
  EXPECT_EQ(found, (std::vector<std::wstring>{L"20_12_2025#10_00_00|D:\\B\\20_12_2025#10_00_00\\",
                                              L"21_12_2025#10_00_00|D:\\B\\21_12_2025#10_00_00\\"}));
  EXPECT_TRUE(FindHalfWrittenSets(scene.disk, L"", scene.store.entries).empty());
  EXPECT_TRUE(FindHalfWrittenSets(scene.disk, L"D:\\Nowhere", scene.store.entries).empty());
}

TEST(HalfWrittenSets, SetNamesAreTheProgramsOwn) {
  const std::pair<const wchar_t*, bool> cases[] = {
      {L"14_12_2025#10_48_05", true},  {L"01_01_0000#00_00_00", true},  {L"31_12_9999#23_59_59", true},
      {L"00_12_2025#10_48_05", false}, {L"14_13_2025#10_48_05", false}, {L"14_12_2025#24_48_05", false},
      {L"14_12_2025#10_60_05", false}, {L"14_12_2025#10_48_60", false}, {L"14_12_2025_10_48_05", false},
      {L"14_12_2025#10_48_05x", false}, {L"4_12_2025#10_48_05", false}, {L"", false},
  };
  for (const auto& [name, ok] : cases) EXPECT_EQ(ok, IsSetName(name)) << WideToUtf8(name);
}

TEST(ReadBackupList, OffersTheHalfWrittenSetsOfTheStandardFolderForDeletion) {
  StandardFolderScene scene;
  // The catalogued one without a description is asked about first, as before.
  scene.messages.answers = {true, true, false};
  const std::vector<ListRow> rows = ReadBackupList(scene.store, scene.disk, scene.messages, L"D:\\B\\", scene.operations);
  EXPECT_TRUE(rows.empty());
  ASSERT_EQ(scene.messages.asked.size(), 3u);
  EXPECT_EQ(scene.messages.asked[1],
            L"Das Backup \"20_12_2025#10_00_00\" ist Fehlerhaft - soll es gel\u00f6scht werden?\r\nD:\\B\\20_12_2025#10_00_00 (4 KB)");
  EXPECT_EQ(scene.messages.asked[2].substr(0, 33), L"Das Backup \"21_12_2025#10_00_00\" ");
  // Yes deletes the first half-written folder; No leaves the second; nothing else is deleted.
  EXPECT_EQ(scene.disk.deleted,
            (std::vector<std::wstring>{L"D:\\B\\25_12_2025#10_00_00", L"D:\\B\\20_12_2025#10_00_00"}));
}

TEST(ReadBackupList, AsksNothingAboutHalfWrittenSetsWhileAnOperationRuns) {
  StandardFolderScene scene;
  scene.store.entries.clear();
  backup::OperationGuard running(scene.operations, backup::OperationKind::Backup);
  ReadBackupList(scene.store, scene.disk, scene.messages, L"D:\\B", scene.operations);
  EXPECT_TRUE(scene.messages.asked.empty());
  EXPECT_TRUE(scene.disk.deleted.empty());
}
