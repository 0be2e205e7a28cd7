#include <gtest/gtest.h>

#include "catalogue/retention_run.hpp"
#include "catalogue_fakes.hpp"

using namespace brv;
using namespace brv::catalogue;
using namespace brv::catalogue::test;

namespace {

// A disk on which a deletion takes the folder away.
class DeletingDisk : public FakeDisk {
 public:
  std::set<std::wstring> undeletable;
  void DeleteFolder(const std::wstring& folder) override {
    FakeDisk::DeleteFolder(folder);
    if (!undeletable.count(folder)) folders.erase(folder);
  }
};


}  // namespace

TEST(RetentionRun, RemovesOnlyOwnWholeSetsAndTheirEntries) {
  DeletingDisk disk;
  FakeStore store;
  const std::wstring names[] = {L"01_12_2026#10_00_00", L"02_12_2026#10_00_00", L"03_12_2026#10_00_00",
                                L"04_12_2026#10_00_00", L"05_12_2026#10_00_00", L"06_12_2026#10_00_00"};
  for (const auto& name : names) store.entries.emplace_back(name, L"D:\\Backup\\" + name + L"\\");
  AddCompleteSet(disk, L"D:\\Backup\\" + names[0]);
  AddCompleteSet(disk, L"D:\\Backup\\" + names[1], {{L"notes.txt", false, 5}});  // something of the user's
  AddCompleteSet(disk, L"D:\\Backup\\" + names[2]);
  disk.undeletable.insert(L"D:\\Backup\\" + names[2]);  // locked: the shell could not delete it
  // A half set: its archive is gone.
  AddCompleteSet(disk, L"D:\\Backup\\" + names[3]);
  disk.files.erase(L"D:\\Backup\\" + names[3] + L"\\TB_Mails.zip");
  AddCompleteSet(disk, L"D:\\Backup\\" + names[4]);
  AddCompleteSet(disk, L"D:\\Backup\\" + names[5]);
  // From elsewhere, taken up by the search.
  store.entries.emplace_back(L"01_11_2026#10_00_00", L"E:\\Other\\01_11_2026#10_00_00\\");
  AddCompleteSet(disk, L"E:\\Other\\01_11_2026#10_00_00");

  const RetentionPolicy policy{KeepMode::Newest, 1, 7, 4, 12};
  const auto removed = ApplyRetention(store, disk, policy, {names[4]}, {}, L"D:\\Backup\\", names[5],
                                      WallClockTime{2026, 12, 6, 10, 0, 1});
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].name, names[0]);
  EXPECT_EQ(removed[0].folder, L"D:\\Backup\\" + names[0]);
  EXPECT_EQ(removed[0].bytesFreed, 1064u);
  std::vector<std::wstring> left;
  for (const auto& entry : store.entries) left.push_back(entry.first);
  EXPECT_EQ(left, (std::vector<std::wstring>{names[1], names[2], names[3], names[4], names[5], L"01_11_2026#10_00_00"}));
  EXPECT_EQ(disk.deleted, (std::vector<std::wstring>{L"D:\\Backup\\" + names[0], L"D:\\Backup\\" + names[2]}));
}

TEST(RetentionRun, KeepAllTouchesNothing) {
  DeletingDisk disk;
  FakeStore store;
  store.entries.emplace_back(L"01_12_2026#10_00_00", L"D:\\Backup\\01_12_2026#10_00_00\\");
  store.entries.emplace_back(L"02_12_2026#10_00_00", L"D:\\Backup\\02_12_2026#10_00_00\\");
  AddCompleteSet(disk, L"D:\\Backup\\01_12_2026#10_00_00");
  AddCompleteSet(disk, L"D:\\Backup\\02_12_2026#10_00_00");
  EXPECT_TRUE(ApplyRetention(store, disk, RetentionPolicy{}, {}, {}, L"D:\\Backup\\", L"02_12_2026#10_00_00",
                             WallClockTime{2026, 12, 6, 10, 0, 1})
                  .empty());
  EXPECT_TRUE(disk.deleted.empty());
  EXPECT_EQ(store.entries.size(), 2u);
}

TEST(RetentionRun, ASetACheckFoundDamagedNeitherGoesNorTakesASoundSetsPlace) {
  DeletingDisk disk;
  FakeStore store;
  const std::vector<std::wstring> names = {L"01_12_2026#10_00_00", L"02_12_2026#10_00_00", L"03_12_2026#10_00_00"};
  for (const auto& name : names) {
    store.entries.emplace_back(name, L"D:\\Backup\\" + name + L"\\");
    AddCompleteSet(disk, L"D:\\Backup\\" + name);
  }
  // Keep the newest 2: the set just made and the sound older one, not the damaged one between.
  EXPECT_TRUE(ApplyRetention(store, disk, {KeepMode::Newest, 2, 7, 4, 12}, {}, {names[1]}, L"D:\\Backup\\", names[2],
                             WallClockTime{2026, 12, 6, 10, 0, 1})
                  .empty());
  EXPECT_TRUE(disk.deleted.empty());
  // Keep the newest 1: the sound older set goes; the damaged one stays for the user to look at.
  const auto removed = ApplyRetention(store, disk, {KeepMode::Newest, 1, 7, 4, 12}, {}, {names[1]}, L"D:\\Backup\\",
                                      names[2], WallClockTime{2026, 12, 6, 10, 0, 1});
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].name, names[0]);
}
