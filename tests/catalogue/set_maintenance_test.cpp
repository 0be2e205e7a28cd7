/*
 * DeleteSet and SearchForSet run here against fakes for the store, the disk, the message boxes and
 * the folder dialog. The store holds pairs of set name and folder, and the fakes record what was
 * asked, shown and deleted. The tests script the user's answers and picks first, then compare
 * those records with the entries left in the store. Texts come out in German unless a test puts
 * its own into messages.language.
 */
#include <gtest/gtest.h>

#include "catalogue/set_maintenance.hpp"
#include "catalogue_fakes.hpp"
#include "common/codepage.hpp"

using namespace brv;
using namespace brv::catalogue;
using namespace brv::catalogue::test;

namespace {

// A set described by this entry passes as complete in SearchForSet. The half-written case
// describes a TB_Mail_Dir instead and is refused.
const std::map<std::wstring, std::wstring> kComplete = {{L"TB_Reg", L"TheBat!.reg"}};

// Takes the name first, although the row stores the folder before it. Caption and size stay blank,
// so a size that turns up in a question cannot have come from the row.
ListRow Row(const std::wstring& name, const std::wstring& folder) { return {L"", 0, folder, name}; }

}  // namespace

TEST(DeleteSet, NoChangesNothingYesDeletesFolderAndEntry) {
  FakeStore store;
  FakeDisk disk;
  FakeMessages messages;
  // The second entry is there to survive: after a yes, one of the two must be left.
  store.entries = {{L"14_12_2025#10_48_05", L"D:\\B\\14_12_2025#10_48_05\\"}, {L"x", L"D:\\x\\"}};
  const ListRow row = Row(L"14_12_2025#10_48_05", L"D:\\B\\14_12_2025#10_48_05\\");

  messages.answers = {false};
  EXPECT_FALSE(DeleteSet(row, store, disk, messages));
  EXPECT_TRUE(disk.deleted.empty());
  EXPECT_EQ(store.entries.size(), 2u);
  // The path is shown without the trailing backslash the store keeps. The fake disk has no content
  // for this folder, hence 0 KB.
  EXPECT_EQ(messages.asked,
            std::vector<std::wstring>{L"Soll das Backup wirklich gel\u00f6scht werden?\r\nD:\\B\\14_12_2025#10_48_05 (0 KB)"});

  messages.answers = {true};
  EXPECT_TRUE(DeleteSet(row, store, disk, messages));
  EXPECT_EQ(disk.deleted, std::vector<std::wstring>{L"D:\\B\\14_12_2025#10_48_05"});
  EXPECT_EQ(store.entries.size(), 1u);
}

// The result is true although nothing on the disk was deleted: it tells that the entry is gone,
// not the folder. The user learns the difference from the message shown afterwards.
TEST(DeleteSet, AFolderNotNamedByItsSetLosesOnlyItsEntry) {
  FakeStore store;
  FakeDisk disk;
  FakeMessages messages;
  store.entries = {{L"14_12_2025#10_48_05", L"D:\\"}};
  // Gives the drive some content, so that walking it would have something to find.
  disk.folders[L"D:"] = {{L"Windows", true, 0}};
  EXPECT_TRUE(DeleteSet(Row(L"14_12_2025#10_48_05", L"D:\\"), store, disk, messages));
  EXPECT_EQ(messages.asked, std::vector<std::wstring>{L"Soll das Backup wirklich gel\u00f6scht werden?\r\nD:\\"});
  EXPECT_TRUE(disk.listings.empty()) << "a whole drive is not walked for its size";
  EXPECT_TRUE(disk.deleted.empty());
  EXPECT_TRUE(store.entries.empty());
  EXPECT_EQ(messages.shown, std::vector<std::wstring>{L"Das Verzeichnis D:\\ wurde nicht gel\u00f6scht, denn es ist ein "
                                                      L"Laufwerk, eine Freigabe oder kein vollst\u00e4ndiger Pfad. Nur "
                                                      L"sein Eintrag wurde aus der Liste entfernt."});
}

TEST(DeleteSet, ASetFolderWithAStrangersFileStaysAndIsNamedWithItsSize) {
  FakeStore store;
  FakeDisk disk;
  FakeMessages messages;
  messages.language[L"MSG_22"] = L"Do you really want to delete the Backup?";
  // The first %s takes the folder and the second the reason, which is itself a text filled with
  // the name of the foreign file.
  messages.language[L"SET_KEPT"] = L"The folder %s has not been deleted because %s. Only its entry has been removed.";
  messages.language[L"SET_KEPT_FOREIGN"] = L"it holds \"%s\"";
  const std::wstring folder = L"D:\\B\\14_12_2025#10_48_05";
  // Sizes are in bytes: 3 MiB and 1 MiB make the 4096 KB of the question, so the stranger's file
  // is counted too.
  disk.AddSet(folder, kComplete, {{L"TB_Mails.zip", false, 3 << 20}, {L"photo.jpg", false, 1 << 20}});
  store.entries = {{L"14_12_2025#10_48_05", folder + L"\\"}};
  EXPECT_TRUE(DeleteSet(Row(L"14_12_2025#10_48_05", folder + L"\\"), store, disk, messages));
  EXPECT_EQ(messages.asked, std::vector<std::wstring>{L"Do you really want to delete the Backup?\r\n" + folder + L" (4096 KB)"});
  EXPECT_TRUE(disk.deleted.empty());
  EXPECT_TRUE(store.entries.empty());
  EXPECT_EQ(messages.shown, std::vector<std::wstring>{L"The folder " + folder +
                                                      L" has not been deleted because it holds \"photo.jpg\". Only its "
                                                      L"entry has been removed."});
}

// The volume is checked before the question, so the user is not asked about a delete that cannot
// run. The entry has to stay, since the set may well still exist on the absent volume.
TEST(DeleteSet, ASetOnAnUnreachableVolumeIsNeitherDeletedNorDropped) {
  FakeStore store;
  FakeDisk disk;
  FakeMessages messages;
  disk.offline = {L"\\\\nas\\backups\\"};
  const std::wstring folder = L"\\\\nas\\backups\\14_12_2025#10_48_05\\";
  store.entries = {{L"14_12_2025#10_48_05", folder}};
  ListRow row = Row(L"14_12_2025#10_48_05", folder);
  row.unavailable = true;
  EXPECT_FALSE(DeleteSet(row, store, disk, messages));
  EXPECT_TRUE(messages.asked.empty());
  EXPECT_EQ(messages.shown, std::vector<std::wstring>{
                                L"Das Backup \\\\nas\\backups\\14_12_2025#10_48_05 liegt auf \\\\nas\\backups\\, das gerade "
                                L"nicht erreichbar ist. Bitte das Laufwerk anschlie\u00dfen oder die Verbindung herstellen "
                                L"und die Liste neu \u00f6ffnen."});
  EXPECT_TRUE(disk.deleted.empty());
  EXPECT_EQ(store.entries.size(), 1u);

  // Plugged in again since the list was read: the delete runs.
  disk.offline.clear();
  disk.AddSet(WithoutTrailingBackslash(folder), kComplete);
  // The row still says unavailable from the time the list was read. The delete runs all the same,
  // so it goes by the disk's present state and not by that flag.
  EXPECT_TRUE(DeleteSet(row, store, disk, messages));
  EXPECT_EQ(disk.deleted, std::vector<std::wstring>{WithoutTrailingBackslash(folder)});
  EXPECT_TRUE(store.entries.empty());
}

// Apart from the half-written one, each folder holds a complete description, so a refusal comes
// from the name or the list. Missing parts of a name are filled from the right: "2023#x" has just
// a year and a seconds part, which gives "..2023 ::x". Blanks are trimmed for the caption, while
// the set's name keeps them.
TEST(SearchForSet, RulesForTheChosenFolder) {
  struct Case {
    const char* what;
    const wchar_t* folder;
    const wchar_t* displayName;
    const wchar_t* shown;    // the one message, or empty
    const wchar_t* caption;  // of the added row, or empty when nothing is recorded
  } const cases[] = {
      {"a copied set", L"E:\\copy\\14_12_2023#10_48_05", L"14_12_2023#10_48_05", L"", L"14.12.2023 10:48:05"},
      {"blanks are trimmed", L"E:\\14 _12_2023#10_48_05", L"14 _12_2023#10_48_05", L"", L"14.12.2023 10:48:05"},
      {"odd but accepted", L"E:\\2023#x", L"2023#x", L"", L"..2023 ::x"},
      {"no separators", L"E:\\Backup", L"Backup", L"ERROR!", L""},
      {"blank parts", L"E:\\ _ _ # _ _05", L" _ _ # _ _05", L"ERROR!", L""},
      {"already listed", L"E:\\13_12_2023#10_48_05", L"13_12_2023#10_48_05", L"Backup steht schon in der Liste!", L""},
      {"half-written", L"E:\\12_12_2023#10_48_05", L"12_12_2023#10_48_05",
       L"Das Backup \"12_12_2023#10_48_05\" ist unvollst\u00e4ndig und wird nicht in die Liste aufgenommen.", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeStore store;
    FakeDisk disk;
    FakeMessages messages;
    FakeChooser chooser;
    store.entries = {{L"13_12_2023#10_48_05", L"E:\\13_12_2023#10_48_05\\"}};
    // Mirrors the store's entry. The "already listed" refusal needs the set in this list; an entry
    // in the store alone is overwritten, as the last test shows.
    const std::vector<ListRow> listed = {Row(L"13_12_2023#10_48_05", L"E:\\13_12_2023#10_48_05\\")};
    if (std::string(c.what) == "half-written")
      disk.AddSet(c.folder, {{L"TB_Mail_Dir", L"C:\\M"}});
    else
      disk.AddSet(c.folder, kComplete, {{L"TB_Mails.zip", false, 6ull << 30}});
    chooser.choices = {FolderPicker::Choice{c.folder, c.displayName}};

    const std::optional<ListRow> row = SearchForSet(chooser, store, disk, messages, listed);

    EXPECT_EQ(messages.shown, std::wstring(c.shown).empty() ? std::vector<std::wstring>{}
                                                            : std::vector<std::wstring>{c.shown});
    if (std::wstring(c.caption).empty()) {
      EXPECT_FALSE(row);
      // A refused folder must leave the store as it was, with its one entry.
      EXPECT_EQ(store.entries.size(), 1u);
      continue;
    }
    ASSERT_TRUE(row);
    EXPECT_EQ(row->caption, c.caption);
    EXPECT_EQ(row->sizeKiB, 6291456u);
    EXPECT_EQ(row->folder, c.folder) << "as the dialog returned it";
    EXPECT_EQ(row->setName, c.displayName);
    ASSERT_EQ(store.entries.size(), 2u);
    // The row keeps the folder as picked, but the store's entry ends in a backslash.
    EXPECT_EQ(store.entries[1], (std::pair<std::wstring, std::wstring>{c.displayName, std::wstring(c.folder) + L"\\"}));
  }
}

// A folder without a description brings the dialog up again without a message, and so does the
// bare drive. An empty choice stands for Cancel and ends the loop with no row.
TEST(SearchForSet, AsksAgainUntilAFolderHoldsADescriptionOrTheUserCancels) {
  FakeStore store;
  FakeDisk disk;
  FakeMessages messages;
  FakeChooser chooser;
  disk.folders[L"E:\\nothing"] = {};
  disk.AddSet(L"E:\\14_12_2023#10_48_05", kComplete);
  chooser.choices = {FolderPicker::Choice{L"E:\\nothing", L"nothing"}, FolderPicker::Choice{L"E:\\", L"E:"},
                     FolderPicker::Choice{L"E:\\14_12_2023#10_48_05", L"14_12_2023#10_48_05"}};
  ASSERT_TRUE(SearchForSet(chooser, store, disk, messages, {}));
  EXPECT_EQ(chooser.shown, 3);
  EXPECT_TRUE(messages.shown.empty());

  chooser.choices = {FolderPicker::Choice{L"E:\\nothing", L"nothing"}, std::nullopt};
  EXPECT_FALSE(SearchForSet(chooser, store, disk, messages, {}));
  // The fake's count runs on over both searches: three dialogs before, two now. The one entry in
  // the store is from the first search.
  EXPECT_EQ(chooser.shown, 5);
  EXPECT_EQ(store.entries.size(), 1u);
}

// Entries are keyed by the set's name, so finding the set in a new place replaces the old folder
// instead of adding a second entry. The folder is picked with its backslash here, and the stored
// one must not end in two.
TEST(SearchForSet, OverwritesTheEntryOfASetTheListDoesNotShow) {
  FakeStore store;
  FakeDisk disk;
  FakeMessages messages;
  FakeChooser chooser;
  store.entries = {{L"14_12_2023#10_48_05", L"D:\\old\\14_12_2023#10_48_05\\"}};
  disk.AddSet(L"E:\\14_12_2023#10_48_05", kComplete);
  chooser.choices = {FolderPicker::Choice{L"E:\\14_12_2023#10_48_05\\", L"14_12_2023#10_48_05"}};
  ASSERT_TRUE(SearchForSet(chooser, store, disk, messages, {}));
  ASSERT_EQ(store.entries.size(), 1u);
  EXPECT_EQ(store.entries[0].second, L"E:\\14_12_2023#10_48_05\\");
}
