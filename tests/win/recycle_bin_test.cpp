// The recycle bin takes a folder only where it keeps it; elsewhere the folder stays whole.
#include "win/recycle_bin.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include "support/scratch_folder.hpp"

namespace brv::win {
namespace {

namespace fs = std::filesystem;

TEST(RecycleBin, TakesAFolderOnlyWhereItKeepsIt) {
  struct Row {
    const char* what;
    RecycleFacts facts;
    bool takes;
  };
  // The last two numbers are the bin's capacity and the folder's size in bytes. The limit is
  // inclusive: 1000 bytes fit a bin of 1000, 1001 do not. In the last two rows a single byte is
  // refused, so there the size cannot be the cause.
  const Row rows[] = {
      {"a local drive with room", {true, false, 1000, 999}, true},
      {"exactly as large as the bin", {true, false, 1000, 1000}, true},
      {"larger than the bin", {true, false, 1000, 1001}, false},
      {"a network or removable drive", {false, false, 1000, 1}, false},
      {"a bin switched off", {true, true, 1000, 1}, false},
  };
  for (const Row& row : rows) EXPECT_EQ(RecycleBinTakes(row.facts), row.takes) << row.what;
}

TEST(RecycleBin, AFolderTheBinCannotTakeStaysWhole) {
  test::ScratchFolder scratch("recycle");
  const fs::path folder = scratch.path() / "previous";
  fs::create_directories(folder / "inner");
  test::Put(folder / "inner/mail.tbb", "mail");
  test::Put(folder / "account.cfg", "cfg");
  std::wstring asked;
  // Replaces the system's facts, so no real network drive is needed. Ten bytes are far below the
  // capacity given, which leaves the kind of drive as the only ground for refusing.
  const auto networkDrive = [&](const std::wstring& path) {
    asked = path;
    return RecycleFacts{false, false, 1 << 30, 10};
  };

  EXPECT_FALSE(RecycleOrKeep(folder.wstring(), networkDrive));

  // Shows that the facts were asked for at all, and for exactly this path.
  EXPECT_EQ(asked, folder.wstring());
  EXPECT_EQ(test::Get(folder / "inner/mail.tbb"), "mail");
  EXPECT_EQ(test::Get(folder / "account.cfg"), "cfg");
}

TEST(RecycleBin, TheSystemsFactsForALocalFolder) {
  test::ScratchFolder scratch("recycle");
  test::Put(scratch.path() / "a.bin", std::string(3000, 'a'));
  fs::create_directories(scratch.path() / "sub");
  test::Put(scratch.path() / "sub/b.bin", std::string(500, 'b'));

  const RecycleFacts facts = RecycleFactsFor(scratch.W());

  EXPECT_TRUE(facts.fixedLocalDrive);
  // 3000 bytes at the top and 500 in the subfolder: the sum proves that the count goes down the
  // tree.
  EXPECT_EQ(facts.folderBytes, 3500u);
  EXPECT_GT(facts.binCapacity, 0u);
}

TEST(RecycleBin, AFolderTheBinTakesIsGoneIntoIt) {
  test::ScratchFolder scratch("recycle");
  const fs::path folder = scratch.path() / "previous";
  fs::create_directories(folder);
  test::Put(folder / "mail.tbb", "mail");
  // Without a second argument the decision does not rest on facts made up by the test.
  EXPECT_TRUE(RecycleOrKeep(folder.wstring()));
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
}  // namespace brv::win
