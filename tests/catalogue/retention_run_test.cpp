/*
 * Runs the retention rule for real against a fake catalogue and disk, checking which sets go,
 * which entries follow them and what is reported back. ApplyRetention takes the rule, the marked
 * names, the names found damaged, the standard folder, the name of the set just made and a time of
 * the run. It deletes folders through DeletingDisk and drops an entry only once its folder is
 * gone. The large table feeds it rules parsed by ReadRetentionPolicy from a written settings file,
 * and the last test covers the reading of dates from set names, on which the ranking rests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "catalogue/retention_run.hpp"
#include "catalogue_fakes.hpp"
#include "common/codepage.hpp"
#include "ini/settings_file.hpp"
#include "support/local_file_store.hpp"
#include "support/scratch_folder.hpp"

using namespace brv;
using namespace brv::catalogue;
using namespace brv::catalogue::test;

namespace {

// A disk on which a deletion takes the folder away.
class DeletingDisk : public FakeDisk {
 public:
  // Folders whose deletion fails. They must be spelled as DeleteFolder receives them, without the
  // trailing backslash that catalogue entries carry, or the failure is not simulated.
  std::set<std::wstring> undeletable;
  // The base call comes first and records the attempt in deleted, even for an undeletable folder.
  // A test can thus tell a failed deletion from one never tried: both leave the folder in place,
  // but only the first shows in deleted.
  void DeleteFolder(const std::wstring& folder) override {
    FakeDisk::DeleteFolder(folder);
    if (!undeletable.count(folder)) folders.erase(folder);
  }
};

RetentionSettings Newest(int n) { return {{KeepMode::Newest, n, 7, 4, 12}, std::nullopt}; }

}  // namespace

// Six sets under newest 1, each but the first with something that holds it back. 06_12 was just
// made and 05_12 is marked and the newest before the run; 04_12 is half, 03_12 is locked and 02_12
// holds a user's file. That leaves 01_12 as the one set that can really go.
TEST(RetentionRun, RemovesOnlyOwnWholeSetsAndTheirEntries) {
  DeletingDisk disk;
  FakeStore store;
  const std::wstring names[] = {L"01_12_2026#10_00_00", L"02_12_2026#10_00_00", L"03_12_2026#10_00_00",
                                L"04_12_2026#10_00_00", L"05_12_2026#10_00_00", L"06_12_2026#10_00_00"};
  for (const auto& name : names) store.entries.emplace_back(name, L"D:\\Backup\\" + name + L"\\");
  AddCompleteSet(disk, L"D:\\Backup\\" + names[0]);
  AddCompleteSet(disk, L"D:\\Backup\\" + names[1], {{L"notes.txt", false, 5}});  // something of the user's
  AddCompleteSet(disk, L"D:\\Backup\\" + names[2]);
  // The rule does choose this set, and the deletion is tried. As the folder is still there
  // afterwards, the entry has to stay, or the catalogue would lose a set that exists.
  disk.undeletable.insert(L"D:\\Backup\\" + names[2]);  // locked: the shell could not delete it
  // A half set: its archive is gone.
  AddCompleteSet(disk, L"D:\\Backup\\" + names[3]);
  disk.files.erase(L"D:\\Backup\\" + names[3] + L"\\TB_Mails.zip");
  AddCompleteSet(disk, L"D:\\Backup\\" + names[4]);
  AddCompleteSet(disk, L"D:\\Backup\\" + names[5]);
  // From elsewhere, taken up by the search.
  store.entries.emplace_back(L"01_11_2026#10_00_00", L"E:\\Other\\01_11_2026#10_00_00\\");
  AddCompleteSet(disk, L"E:\\Other\\01_11_2026#10_00_00");

  const RetentionSettings rule{{KeepMode::Newest, 1, 7, 4, 12}, std::nullopt};
  // The name of the set just made is passed separately from the marks, since it holds a place of
  // its own whatever the rest of the catalogue looks like.
  const auto removed = ApplyRetention(store, disk, rule, {names[4]}, {}, L"D:\\Backup\\", names[5],
                                      WallClockTime{2026, 12, 6, 10, 0, 1})
                           .removed;
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].name, names[0]);
  EXPECT_EQ(removed[0].folder, L"D:\\Backup\\" + names[0]);
  EXPECT_EQ(removed[0].bytesFreed, 1064u);
  std::vector<std::wstring> left;
  for (const auto& entry : store.entries) left.push_back(entry.first);
  // Compared in catalogue order, unsorted: removing an entry must not disturb the order of those
  // that remain.
  EXPECT_EQ(left, (std::vector<std::wstring>{names[1], names[2], names[3], names[4], names[5], L"01_11_2026#10_00_00"}));
  // Two attempts against one reported removal: 03_12 was tried and failed, so it is missing from
  // removed. The sets held back by the rule itself do not appear at all.
  EXPECT_EQ(disk.deleted, (std::vector<std::wstring>{L"D:\\Backup\\" + names[0], L"D:\\Backup\\" + names[2]}));
}

TEST(RetentionRun, KeepAllTouchesNothing) {
  DeletingDisk disk;
  FakeStore store;
  store.entries.emplace_back(L"01_12_2026#10_00_00", L"D:\\Backup\\01_12_2026#10_00_00\\");
  store.entries.emplace_back(L"02_12_2026#10_00_00", L"D:\\Backup\\02_12_2026#10_00_00\\");
  AddCompleteSet(disk, L"D:\\Backup\\01_12_2026#10_00_00");
  AddCompleteSet(disk, L"D:\\Backup\\02_12_2026#10_00_00");
  // Default-constructed settings mean keep all, so neither the disk nor the store may change.
  EXPECT_TRUE(ApplyRetention(store, disk, RetentionSettings{}, {}, {}, L"D:\\Backup\\", L"02_12_2026#10_00_00",
                             WallClockTime{2026, 12, 6, 10, 0, 1})
                  .removed.empty());
  EXPECT_TRUE(disk.deleted.empty());
  EXPECT_EQ(store.entries.size(), 2u);
  // A refused value switches off whatever rule came with it, and is handed on.
  store.entries.emplace(store.entries.begin(), L"30_11_2026#10_00_00", L"D:\\Backup\\30_11_2026#10_00_00\\");
  AddCompleteSet(disk, L"D:\\Backup\\30_11_2026#10_00_00");
  const RetentionOutcome refused =
      ApplyRetention(store, disk, RetentionSettings{{KeepMode::Newest, 1, 7, 4, 12}, L"Keep_Last=0"}, {}, {},
                     L"D:\\Backup\\", L"02_12_2026#10_00_00", WallClockTime{2026, 12, 6, 10, 0, 1});
  EXPECT_TRUE(refused.removed.empty());
  // The stored text comes back unchanged, key and value together, so that the caller can name it.
  EXPECT_EQ(refused.refusedSetting.value_or(L""), L"Keep_Last=0");
  EXPECT_TRUE(disk.deleted.empty());
  EXPECT_EQ(store.entries.size(), 3u);
}

// All three sets are complete on disk; the damage is known only from the names passed in. The
// three calls share one store, which works because the first two remove nothing.
TEST(RetentionRun, ASetACheckFoundDamagedNeitherGoesNorTakesASoundSetsPlace) {
  DeletingDisk disk;
  FakeStore store;
  const std::vector<std::wstring> names = {L"01_12_2026#10_00_00", L"02_12_2026#10_00_00", L"03_12_2026#10_00_00"};
  for (const auto& name : names) {
    store.entries.emplace_back(name, L"D:\\Backup\\" + name + L"\\");
    AddCompleteSet(disk, L"D:\\Backup\\" + name);
  }
  // Keep the newest 2: the set just made and the sound older one, not the damaged one between.
  EXPECT_TRUE(ApplyRetention(store, disk, Newest(2), {}, {names[1]}, L"D:\\Backup\\", names[2],
                             WallClockTime{2026, 12, 6, 10, 0, 1})
                  .removed.empty());
  EXPECT_TRUE(disk.deleted.empty());
  // Keep the newest 1: the sound older set is the newest before the run and stays as well; the
  // damaged one stays for the user to look at.
  EXPECT_TRUE(ApplyRetention(store, disk, Newest(1), {}, {names[1]}, L"D:\\Backup\\", names[2],
                             WallClockTime{2026, 12, 6, 10, 0, 1})
                  .removed.empty());
  // With one more sound set before it, that one goes.
  store.entries.emplace(store.entries.begin(), L"30_11_2026#10_00_00", L"D:\\Backup\\30_11_2026#10_00_00\\");
  AddCompleteSet(disk, L"D:\\Backup\\30_11_2026#10_00_00");
  // 03_12 takes the one place, 02_12 is passed over as damaged, and 01_12 stays as the newest
  // sound set before the run. 30_11 is the first with no such protection.
  const auto removed = ApplyRetention(store, disk, Newest(1), {}, {names[1]}, L"D:\\Backup\\", names[2],
                                      WallClockTime{2026, 12, 6, 10, 0, 1})
                           .removed;
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].name, L"30_11_2026#10_00_00");
}

namespace {

// Tells apart runs that found the mail folder from those that did not. The rule weighs a set by
// what it holds, so a newer ProgramOnly set does not replace an older one with mail.
enum class Holds { MailAndProgram, ProgramOnly };

// The defaults describe the ordinary case, a set with mail in the standard folder, so that most
// rows of the table need only a name.
struct SetSpec {
  const wchar_t* name;
  Holds holds = Holds::MailAndProgram;
  bool elsewhere = false;  // taken up from another folder
};

// Gives the path without a trailing backslash, as the disk is keyed; the store entry adds one
// itself.
std::wstring FolderOf(const SetSpec& set) {
  return std::wstring(set.elsewhere ? L"E:\\Other\\" : L"D:\\Backup\\") + set.name;
}

// A set as a run leaves it: the program folder's archive, the mail folder's when it was
// there, the registry export, and a description naming what it holds.
void AddSet(FakeDisk& disk, const SetSpec& set) {
  const std::wstring folder = FolderOf(set);
  std::map<std::wstring, std::wstring> keys{{L"TB_Prog_Dir", L"C:\\Program\\"}, {L"TB_Reg", L"TheBat!.reg"}};
  std::vector<FolderEntry> entries{{L"TB_Prog.zip", false, 500}, {L"TheBat!.reg", false, 24}};
  // Key, listing and file are added together or not at all. A description that named the mail
  // without its archive would make a half set, which is exempt on other grounds, and the mail-less
  // cases would no longer test what they claim.
  if (set.holds == Holds::MailAndProgram) {
    keys[L"TB_Mail_Dir"] = L"C:\\Mail\\";
    entries.push_back({L"TB_Mails.zip", false, 1000});
    disk.files.insert(folder + L"\\TB_Mails.zip");
  }
  disk.AddSet(folder, keys, entries);
  disk.files.insert(folder + L"\\TB_Prog.zip");
  disk.files.insert(folder + L"\\TheBat!.reg");
}

// Cuts each wide character down to a char, which holds for the plain ASCII names used here. It
// serves failure messages only, never a comparison.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace

// Each row: the rule as stored, the catalogue, the set the run just made (the last one) and the
// run's start; what remains, and the sets that hold the mail among it.
TEST(RetentionRun, InvariantsWhateverTheClockTheNamesAndTheSettingsSay) {
  using Names = std::vector<std::wstring>;
  // Three sound sets, the last one just made. Newest 1 would remove 30_11, so in the Keep_Last
  // rows that plainAll expects to survive whole, a rule applied in spite of its bad value would
  // show.
  const std::vector<SetSpec> plain = {{L"30_11_2026#10_00_00"}, {L"01_12_2026#10_00_00"}, {L"02_12_2026#10_00_00"}};
  const WallClockTime plainStart{2026, 12, 2, 9, 59, 0};
  // Sorted as text, day first, so 30_11 comes after both December sets although it is the oldest.
  const Names plainAll = {L"01_12_2026#10_00_00", L"02_12_2026#10_00_00", L"30_11_2026#10_00_00"};
  // The mail rows worked through: sets without mail fill no place, so with newest 2 both 01_12 and
  // 02_12 stay beside the three later ones. With newest 1 only 02_12 is protected and 01_12 goes.
  // Thinning out by two days counts from 03_12, the last set with mail, and not from 20_12: 03_12
  // and 02_12 stay, 01_12 goes.
  struct Case {
    const char* what;
    // Keep_Mode 1 keeps the newest, 2 thins out, and without the key everything is kept. Each line
    // ends in \r\n because the text is written to the file as it stands.
    const char* infos;  // lines of section INFOS
    // The last element is the set just made by position, not by date: in the rows with the clock
    // behind it is older than the sets listed before it.
    std::vector<SetSpec> sets;
    WallClockTime start;
    // A vector and not a set, because a name can stand in several entries. With newest 2, the
    // three entries for 01_12 neither count nor go, so 02_12 and 30_11 fill the places and 29_11
    // goes.
    Names remain;                     // sorted
    // Left at nullptr where the rule is accepted, including a bad value that belongs to a mode not
    // in use.
    const wchar_t* refused = nullptr;  // the stored value refused
  } const cases[] = {
      // The mail folder's drive was unplugged after two backups.
      {"newest 2, the mail folder gone",
       "Keep_Mode=1\r\nKeep_Last=2\r\n",
       {{L"01_12_2026#10_00_00"},
        {L"02_12_2026#10_00_00"},
        {L"03_12_2026#10_00_00", Holds::ProgramOnly},
        {L"04_12_2026#10_00_00", Holds::ProgramOnly},
        {L"05_12_2026#10_00_00", Holds::ProgramOnly}},
       {2026, 12, 5, 9, 59, 0},
       {L"01_12_2026#10_00_00", L"02_12_2026#10_00_00", L"03_12_2026#10_00_00", L"04_12_2026#10_00_00",
        L"05_12_2026#10_00_00"}},
      {"newest 1, the mail folder gone",
       "Keep_Mode=1\r\nKeep_Last=1\r\n",
       {{L"01_12_2026#10_00_00"},
        {L"02_12_2026#10_00_00"},
        {L"03_12_2026#10_00_00", Holds::ProgramOnly},
        {L"04_12_2026#10_00_00", Holds::ProgramOnly}},
       {2026, 12, 4, 9, 59, 0},
       {L"02_12_2026#10_00_00", L"03_12_2026#10_00_00", L"04_12_2026#10_00_00"}},
      {"thin out, the mail folder gone for weeks",
       "Keep_Mode=2\r\nKeep_Days=2\r\nKeep_Weeks=0\r\nKeep_Months=0\r\n",
       {{L"01_12_2026#10_00_00"},
        {L"02_12_2026#10_00_00"},
        {L"03_12_2026#10_00_00"},
        {L"10_12_2026#10_00_00", Holds::ProgramOnly},
        {L"20_12_2026#10_00_00", Holds::ProgramOnly}},
       {2026, 12, 20, 9, 59, 0},
       {L"02_12_2026#10_00_00", L"03_12_2026#10_00_00", L"10_12_2026#10_00_00", L"20_12_2026#10_00_00"}},
      {"thin out, the clock two years ahead",
       "Keep_Mode=2\r\n",
       {{L"01_12_2026#10_00_00"}, {L"15_12_2026#10_00_00"}, {L"31_12_2026#10_00_00"}, {L"02_01_2029#10_00_00"}},
       {2029, 1, 2, 9, 59, 0},
       {L"02_01_2029#10_00_00", L"31_12_2026#10_00_00"}},
      {"thin out, the clock two years behind",
       "Keep_Mode=2\r\n",
       {{L"01_12_2026#10_00_00"}, {L"15_12_2026#10_00_00"}, {L"31_12_2026#10_00_00"}, {L"02_01_2025#10_00_00"}},
       {2025, 1, 2, 9, 59, 0},
       {L"01_12_2026#10_00_00", L"02_01_2025#10_00_00", L"15_12_2026#10_00_00", L"31_12_2026#10_00_00"}},
      {"newest 1, the clock two years behind",
       "Keep_Mode=1\r\nKeep_Last=1\r\n",
       {{L"01_12_2026#10_00_00"}, {L"31_12_2026#10_00_00"}, {L"02_01_2025#10_00_00"}},
       {2025, 1, 2, 9, 59, 0},
       {L"01_12_2026#10_00_00", L"02_01_2025#10_00_00", L"31_12_2026#10_00_00"}},
      {"thin out after a gap longer than days, weeks and months together",
       "Keep_Mode=2\r\nKeep_Days=7\r\nKeep_Weeks=4\r\nKeep_Months=12\r\n",
       {{L"01_05_2024#10_00_00"}, {L"01_06_2024#10_00_00"}, {L"30_06_2024#10_00_00"}, {L"02_01_2027#10_00_00"}},
       {2027, 1, 2, 9, 59, 0},
       {L"02_01_2027#10_00_00", L"30_06_2024#10_00_00"}},
      {"names dated after the run, impossible names and names of another form",
       "Keep_Mode=1\r\nKeep_Last=1\r\n",
       {{L"31_12_9999#23_59_59"},
        {L"02_12_2026#10_00_01"},
        {L"31_02_2025#10_00_00"},
        {L"01_01_0000#10_00_00"},
        {L"01_12_2026#24_00_00"},
        {L"1_12_2026#10_00_00"},
        {L"29_11_2026#10_00_00"},
        {L"30_11_2026#10_00_00"},
        {L"01_12_2026#10_00_00"},
        {L"02_12_2026#10_00_00"}},
       plainStart,
       {L"01_01_0000#10_00_00", L"01_12_2026#10_00_00", L"01_12_2026#24_00_00", L"02_12_2026#10_00_00",
        L"02_12_2026#10_00_01", L"1_12_2026#10_00_00", L"31_02_2025#10_00_00", L"31_12_9999#23_59_59"}},
      // Hand-edited: one set under its name twice, and the same name for a set elsewhere.
      {"a name that several entries bear",
       "Keep_Mode=1\r\nKeep_Last=2\r\n",
       {{L"29_11_2026#10_00_00"},
        {L"30_11_2026#10_00_00"},
        {L"01_12_2026#10_00_00"},
        {L"01_12_2026#10_00_00"},
        {L"01_12_2026#10_00_00", Holds::MailAndProgram, true},
        {L"02_12_2026#10_00_00"}},
       plainStart,
       {L"01_12_2026#10_00_00", L"01_12_2026#10_00_00", L"01_12_2026#10_00_00", L"02_12_2026#10_00_00",
        L"30_11_2026#10_00_00"}},
      // Values that no dialog writes switch the rule off for the run, named as stored.
      {"Keep_Last=0", "Keep_Mode=1\r\nKeep_Last=0\r\n", plain, plainStart, plainAll, L"Keep_Last=0"},
      {"Keep_Last=-1", "Keep_Mode=1\r\nKeep_Last=-1\r\n", plain, plainStart, plainAll, L"Keep_Last=-1"},
      {"Keep_Last=99999", "Keep_Mode=1\r\nKeep_Last=99999\r\n", plain, plainStart, plainAll, L"Keep_Last=99999"},
      {"Keep_Last=three", "Keep_Mode=1\r\nKeep_Last=three\r\n", plain, plainStart, plainAll, L"Keep_Last=three"},
      {"Keep_Last empty", "Keep_Mode=1\r\nKeep_Last=\r\n", plain, plainStart, plainAll, L"Keep_Last="},
      {"Keep_Mode=3", "Keep_Mode=3\r\nKeep_Last=1\r\n", plain, plainStart, plainAll, L"Keep_Mode=3"},
      {"Keep_Mode=-1", "Keep_Mode=-1\r\n", plain, plainStart, plainAll, L"Keep_Mode=-1"},
      {"Keep_Mode=text", "Keep_Mode=newest\r\n", plain, plainStart, plainAll, L"Keep_Mode=newest"},
      {"Keep_Days=-1", "Keep_Mode=2\r\nKeep_Days=-1\r\n", plain, plainStart, plainAll, L"Keep_Days=-1"},
      {"Keep_Weeks=99999", "Keep_Mode=2\r\nKeep_Weeks=99999\r\n", plain, plainStart, plainAll, L"Keep_Weeks=99999"},
      {"Keep_Months=text", "Keep_Mode=2\r\nKeep_Months=a year\r\n", plain, plainStart, plainAll,
       L"Keep_Months=a year"},
      // Good values apply; a bad value the mode does not use changes nothing.
      {"Keep_Last=1", "Keep_Mode=1\r\nKeep_Last=1\r\n", plain, plainStart,
       {L"01_12_2026#10_00_00", L"02_12_2026#10_00_00"}},
      {"Keep_Last=1 beside Keep_Days=-1", "Keep_Mode=1\r\nKeep_Last=1\r\nKeep_Days=-1\r\n", plain, plainStart,
       {L"01_12_2026#10_00_00", L"02_12_2026#10_00_00"}},
      {"no keys: keep all", "", plain, plainStart, plainAll},
      {"newest with its number absent: the default 10", "Keep_Mode=1\r\n", plain, plainStart, plainAll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    brv::test::ScratchFolder scratch("retention-invariants");
    const std::filesystem::path path = scratch.File("brv_settings.dat");
    // The rule goes through a real file instead of being built in code, so that parsing, defaults
    // and refusals are tested together with their effect on the sets.
    brv::test::Put(path, std::string("[INFOS]\r\nlang=0\r\n") + c.infos);
    SettingsFile settings(Utf8ToWide(path.string()), brv::test::LocalFiles());

    DeletingDisk disk;
    FakeStore store;
    bool mailBefore = false;
    for (const SetSpec& set : c.sets) {
      // Entries follow the order of the row, which may put a newer set before an older one; the
      // rule has to rank by the dates in the names.
      store.entries.emplace_back(set.name, FolderOf(set) + L"\\");
      AddSet(disk, set);
      mailBefore = mailBefore || set.holds == Holds::MailAndProgram;
    }
    const RetentionOutcome outcome = ApplyRetention(store, disk, ReadRetentionPolicy(settings), {}, {},
                                                    L"D:\\Backup\\", c.sets.back().name, c.start);

    // The placeholder stands on both sides, so a refusal that is missing and one that was not
    // expected both fail with readable text.
    EXPECT_EQ(outcome.refusedSetting.value_or(L"(none)"), c.refused ? c.refused : L"(none)");
    Names remain;
    bool mailAfter = false;
    for (const auto& [name, folder] : store.entries) {
      remain.push_back(name);
      // Guards against a folder deleted while its entry stays, which would leave the catalogue
      // pointing at nothing.
      EXPECT_TRUE(disk.FolderExists(folder)) << Narrow(name) << ": catalogued, so still on disk";
      // The entry's backslash is taken off first, as the path would otherwise contain two in a row
      // and miss the file's key.
      mailAfter = mailAfter || disk.FileExists(WithoutTrailingBackslash(folder) + L"\\TB_Mails.zip");
    }
    // The store keeps catalogue order, while the expected names are sorted as text.
    std::sort(remain.begin(), remain.end());
    EXPECT_EQ(remain, c.remain);
    // Holds for every rule and clock in the table: if mail was saved before the run, some set
    // still in the catalogue has its archive afterwards.
    EXPECT_EQ(mailAfter, mailBefore) << "a set that holds the mail remains";
    for (const RemovedSet& set : outcome.removed) {
      EXPECT_FALSE(disk.FolderExists(set.folder)) << Narrow(set.name);
      // Comparing by name is enough although names can repeat, since a name borne by several
      // entries is left out of the rule and none of its sets is removed.
      EXPECT_TRUE(std::find(remain.begin(), remain.end(), set.name) == remain.end()) << Narrow(set.name);
    }
    // Together with the checks above, this accounts for each set once: it is either reported as
    // removed or still in the catalogue, and none vanishes unreported.
    EXPECT_EQ(outcome.removed.size() + remain.size(), c.sets.size());
  }
}

// The accepted form is two-digit day and month, four-digit year, # and a two-digit time, 19
// characters in all, and the result must also be a real date and time. A name without a time can
// neither be removed nor take a place, so reading one too generously could cost a set.
TEST(RetentionRun, SetNamesGiveTheirTimeOnlyInTheFormTheProgramWrites) {
  struct Case {
    // Some wrong names have the right length on purpose: 01_12_26#10_00_00__ also has 19
    // characters, and +1 would pass a number parser that accepts signs. Length alone or lenient
    // parsing would let them through.
    const wchar_t* name;
    // Empty where the name gives no time. 29_02 shows the calendar check: real in 2024, a leap
    // year, and refused for 2025.
    std::optional<WallClockTime> time;
  } const cases[] = {
      {L"14_12_2025#10_48_05", WallClockTime{2025, 12, 14, 10, 48, 5}},
      {L"29_02_2024#00_00_00", WallClockTime{2024, 2, 29, 0, 0, 0}},
      {L"31_12_9999#23_59_59", WallClockTime{9999, 12, 31, 23, 59, 59}},
      {L"29_02_2025#10_00_00", std::nullopt},
      {L"31_02_2025#10_00_00", std::nullopt},
      {L"01_01_0000#10_00_00", std::nullopt},
      {L"01_12_2026#24_00_00", std::nullopt},
      {L"01_12_2026#10_60_00", std::nullopt},
      {L"01_13_2026#10_00_00", std::nullopt},
      {L"00_12_2026#10_00_00", std::nullopt},
      {L"1_12_2026#10_00_00", std::nullopt},
      {L"01_12_2026#10_00_0", std::nullopt},
      {L"01_12_2026#10_00_000", std::nullopt},
      {L"01_12_26#10_00_00__", std::nullopt},
      {L"01-12-2026#10-00-00", std::nullopt},
      {L"+1_12_2026#10_00_00", std::nullopt},
      {L"01_12_2026 10_00_00", std::nullopt},
      {L"Backup", std::nullopt},
      {L"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeOfSetName(c.name), c.time) << Narrow(c.name);
}
