/*
 * Checks how the console lists backup sets, finds one by name or folder, and picks the last lines
 * of a text. The store, the disk and the damage marks are in-memory fakes, which each test fills
 * before it calls the function under test. Calls that would delete a folder or remove a catalogue
 * entry fail the test at once, so listing and finding are also held to leaving both alone. Paths
 * must be spelled as the fakes expect: known folders without a closing backslash, set folders with
 * one.
 */
#include "app/console_catalogue.hpp"

#include <gtest/gtest.h>

#include <map>

namespace {

using brv::ListedState;

class Store : public brv::catalogue::CatalogueStore {
 public:
  std::vector<std::pair<std::wstring, std::wstring>> entries;
  std::vector<std::pair<std::wstring, std::wstring>> Entries() override { return entries; }
  void Write(const std::wstring& name, const std::wstring& folder) override { entries.emplace_back(name, folder); }
  void Remove(const std::wstring&) override { ADD_FAILURE() << "the console's list removes nothing"; }
};

// Folders and files by their program paths (backslashes).
class Disk : public brv::catalogue::CatalogueDisk {
 public:
  // A key is the set's folder, its backslash and bck_info.dat, joined as in AddSet.
  std::map<std::wstring, std::map<std::wstring, std::wstring>> descriptions;  // file -> key -> value
  std::map<std::wstring, uint64_t> sizes;                                      // set folder -> bytes of one file
  std::vector<std::wstring> folders;
  std::vector<std::wstring> unreachable;  // volume roots
  // A folder also exists when something below it is known: D:\Sets is found through
  // D:\Sets\01_01_2027#10_00_00. The added backslash keeps D:\Set from matching that path.
  bool FolderExists(const std::wstring& folder) override {
    const std::wstring f = brv::WithoutTrailingBackslash(folder);
    for (const auto& known : folders)
      if (known == f || known.rfind(f + L"\\", 0) == 0) return true;
    return false;
  }
  // Only description files count as existing; an archive that List reports is not found here.
  bool FileExists(const std::wstring& path) override { return descriptions.count(path) > 0; }
  // A missing file and a missing key give the same empty answer, so a caller cannot tell them
  // apart by this call.
  std::optional<std::wstring> DescriptionValue(const std::wstring& file, const std::wstring& key) override {
    auto found = descriptions.find(file);
    if (found == descriptions.end() || !found->second.count(key)) return std::nullopt;
    return found->second.at(key);
  }
  void DeleteFolder(const std::wstring&) override { ADD_FAILURE() << "the console's list deletes nothing"; }
  bool VolumeReachable(const std::wstring& root) override {
    // The root must match to the letter, closing backslash included.
    return std::find(unreachable.begin(), unreachable.end(), root) == unreachable.end();
  }
  std::map<std::wstring, std::vector<brv::FolderEntry>> listings;  // folder with its backslash -> entries
  // An explicit listing wins, even an empty one. Otherwise a folder with an entry in `sizes` shows
  // one archive of that size, and a folder in neither map is empty.
  std::vector<brv::FolderEntry> List(const std::wstring& folder) override {
    if (auto listed = listings.find(brv::CheckPfadEnd(folder)); listed != listings.end())
      return listed->second;
    auto found = sizes.find(brv::CheckPfadEnd(folder));
    if (found == sizes.end()) return {};
    brv::FolderEntry entry{};
    entry.name = L"TB_Mails.zip";
    entry.size = found->second;
    return {entry};
  }

  // The folder must end in a backslash, or the description's key would run the two names together.
  // An unfinished set has the description and its mail folder but lacks TB_Reg, and that alone
  // sets it apart from a finished one.
  void AddSet(const std::wstring& folder, bool finished) {
    folders.push_back(brv::WithoutTrailingBackslash(folder));
    auto& keys = descriptions[folder + L"bck_info.dat"];
    keys[L"TB_Mail_Dir"] = L"C:\\Mail\\";
    if (finished) keys[L"TB_Reg"] = L"TheBat!.reg";
  }
};

// Marks are kept by set name, so marking a name again replaces its folder.
class Marks : public brv::catalogue::CheckMarks {
 public:
  std::map<std::wstring, std::wstring> marks;
  std::map<std::wstring, std::wstring> DamagedSets() override { return marks; }
  void MarkDamaged(const std::wstring& name, const std::wstring& folder) override { marks[name] = folder; }
  void Clear(const std::wstring& name) override { marks.erase(name); }
};

// Six entries cover the five states; Damaged is reached in two ways, by a mark and by a folder
// that has no description.
TEST(ConsoleCatalogue, EveryEntryWithTheStateTheListJudgesItBy) {
  Store store;
  Disk disk;
  Marks marks;
  disk.folders.push_back(L"D:");
  disk.AddSet(L"D:\\Sets\\01_01_2027#10_00_00\\", true);
  // 5220 bytes are a little over 5 KiB. The row must show 5, so rounding up to 6 would fail.
  disk.sizes[L"D:\\Sets\\01_01_2027#10_00_00\\"] = 5 * 1024 + 100;
  disk.AddSet(L"D:\\Sets\\02_01_2027#10_00_00\\", false);
  disk.AddSet(L"D:\\Sets\\03_01_2027#10_00_00\\", true);
  disk.folders.push_back(L"D:\\Sets\\04_01_2027#10_00_00");  // no description
  // The fifth entry lies on this share and must come out as Unavailable, not Missing. The sixth
  // lies on the reachable D: but its folder is unknown, so it is Missing.
  disk.unreachable.push_back(L"\\\\nas\\share\\");
  store.entries = {{L"01_01_2027#10_00_00", L"D:\\Sets\\01_01_2027#10_00_00\\"},
                   {L"02_01_2027#10_00_00", L"D:\\Sets\\02_01_2027#10_00_00\\"},
                   {L"03_01_2027#10_00_00", L"D:\\Sets\\03_01_2027#10_00_00\\"},
                   {L"04_01_2027#10_00_00", L"D:\\Sets\\04_01_2027#10_00_00\\"},
                   {L"05_01_2027#10_00_00", L"\\\\nas\\share\\05_01_2027#10_00_00\\"},
                   {L"06_01_2027#10_00_00", L"D:\\Sets\\06_01_2027#10_00_00\\"}};
  // On disk this set is as complete as the first one; only the mark makes it Damaged.
  marks.marks[L"03_01_2027#10_00_00"] = L"D:\\Sets\\03_01_2027#10_00_00\\";
  const std::vector<brv::ListedSet> sets = brv::ListCatalogue(store, disk, marks);
  ASSERT_EQ(6u, sets.size());
  // In the order of the store's entries, since the loop compares by index.
  const ListedState expected[] = {ListedState::Complete, ListedState::Half,        ListedState::Damaged,
                                  ListedState::Damaged,  ListedState::Unavailable, ListedState::Missing};
  for (size_t i = 0; i < sets.size(); ++i) EXPECT_EQ(expected[i], sets[i].state) << i;
  EXPECT_EQ(L"01.01.2027 10:00:00", sets[0].row.caption);
  EXPECT_EQ(5u, sets[0].row.sizeKiB);
  EXPECT_EQ(L"01_01_2027#10_00_00", sets[0].row.setName);
}

TEST(ConsoleCatalogue, ASetThatARunLeftHalfWrittenInTheStandardFolderIsListedAsHalf) {
  Store store;
  Disk disk;
  Marks marks;
  // This assignment replaces the whole list, so it has to come before AddSet, which appends to it.
  disk.folders = {L"D:\\Sets", L"D:\\Sets\\07_01_2027#10_00_00", L"D:\\Sets\\08_01_2027#10_00_00"};
  disk.AddSet(L"D:\\Sets\\01_01_2027#10_00_00\\", true);
  store.entries = {{L"01_01_2027#10_00_00", L"D:\\Sets\\01_01_2027#10_00_00\\"}};
  // The first folder is in the catalogue as well and must not be listed twice. Of the other two,
  // only the one with a file in it counts, which makes two sets in all.
  disk.listings[L"D:\\Sets\\"] = {{L"01_01_2027#10_00_00", true, 0},
                                    {L"07_01_2027#10_00_00", true, 0},
                                    {L"08_01_2027#10_00_00", true, 0}};
  disk.listings[L"D:\\Sets\\07_01_2027#10_00_00\\"] = {{L"TB_Mails.zip", false, 4096}};
  disk.listings[L"D:\\Sets\\08_01_2027#10_00_00\\"] = {};  // nothing written yet: no set of any kind
  // The standard folder is given without its closing backslash, although the listing is kept under
  // the form with one.
  const std::vector<brv::ListedSet> sets = brv::ListCatalogue(store, disk, marks, L"D:\\Sets");
  ASSERT_EQ(2u, sets.size());
  EXPECT_EQ(ListedState::Complete, sets[0].state);
  EXPECT_EQ(ListedState::Half, sets[1].state);
  EXPECT_EQ(L"07.01.2027 10:00:00", sets[1].row.caption);
  EXPECT_EQ(L"D:\\Sets\\07_01_2027#10_00_00\\", sets[1].row.folder);
  // Without a standard folder only the catalogue counts.
  EXPECT_EQ(1u, brv::ListCatalogue(store, disk, marks).size());
}

TEST(ConsoleCatalogue, ASetIsFoundByNameOrByFolderInAnyForm) {
  Store store;
  Disk disk;
  disk.AddSet(L"D:\\Sets\\01_01_2027#10_00_00\\", true);
  disk.AddSet(L"E:\\Copied\\07_07_2026#07_00_00\\", true);
  store.entries = {{L"01_01_2027#10_00_00", L"D:\\Sets\\01_01_2027#10_00_00\\"}};
  // The name, the folder without its backslash, another letter case and forward slashes must all
  // lead to the same entry, and the row carries the catalogue's own spelling.
  for (const std::wstring given : {L"01_01_2027#10_00_00", L"D:\\Sets\\01_01_2027#10_00_00",
                                   L"d:\\sets\\01_01_2027#10_00_00\\", L"D:/Sets/01_01_2027#10_00_00/"}) {
    const auto row = brv::FindSet(store, disk, given);
    ASSERT_TRUE(row.has_value()) << std::string(given.begin(), given.end());
    EXPECT_EQ(L"01_01_2027#10_00_00", row->setName);
    EXPECT_EQ(L"D:\\Sets\\01_01_2027#10_00_00\\", row->folder);
  }
  // A set the catalogue lacks, named by its folder: taken under its folder's name.
  const auto copied = brv::FindSet(store, disk, L"E:\\Copied\\07_07_2026#07_00_00");
  // Stops the test here if nothing was found, because the next lines dereference the result.
  ASSERT_TRUE(copied.has_value());
  EXPECT_EQ(L"07_07_2026#07_00_00", copied->setName);
  EXPECT_EQ(L"E:\\Copied\\07_07_2026#07_00_00\\", copied->folder);
  // Names are exact; a folder without a description is no set.
  EXPECT_FALSE(brv::FindSet(store, disk, L"01_01_2027#10_00_0").has_value());
  // The fake disk says this folder exists, as it is the parent of a set, so existing is not enough
  // to be taken for a set.
  EXPECT_FALSE(brv::FindSet(store, disk, L"E:\\Copied").has_value());
  EXPECT_FALSE(brv::FindSet(store, disk, L"").has_value());
}

TEST(ConsoleCatalogue, LastLinesOldestFirstWithoutEmptyOnes) {
  // Mixes both line endings, has one blank line and ends without a line break.
  const std::string content = "one\r\ntwo\n\nthree\r\nfour";
  // The bar after each line makes faults visible: an empty line would show as two bars in a row,
  // and a leftover carriage return would break the comparison.
  const auto Joined = [](const std::vector<std::string_view>& lines) {
    std::string joined;
    for (auto line : lines) joined += std::string(line) + "|";
    return joined;
  };
  EXPECT_EQ("four|", Joined(brv::LastLines(content, 1)));
  // The blank line before "three" takes up no place in the count.
  EXPECT_EQ("three|four|", Joined(brv::LastLines(content, 2)));
  EXPECT_EQ("one|two|three|four|", Joined(brv::LastLines(content, 10)));
  // The closing line break adds no empty last line, and asking for more lines than there are gives
  // them all.
  EXPECT_EQ("two|three|", Joined(brv::LastLines("two\nthree\n", 5)));
  EXPECT_EQ("", Joined(brv::LastLines("", 5)));
}

}  // namespace
