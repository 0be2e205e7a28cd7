// Files the elevated program writes where other processes of the user can write as well: a link
// or hard link put at the name beforehand must never carry the write to another file.
#include "win/new_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scratch_folder.hpp"
#include "win/file_io.hpp"
#include "win/private_folder.hpp"

namespace brv::win {
namespace {

namespace fs = std::filesystem;
using test::Get;
using test::Put;

bool ReadOnly(const fs::path& file) {
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  // The value for a failed query has all bits set, so without the first check a missing file would
  // look read-only.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// What another process may have put at a name before the program writes it.
enum class Planted { nothing, leftover, readOnlyLeftover, hardLinkToVictim, symbolicLinkToVictim };

// The text becomes the end of the test's name, where GoogleTest takes only letters, digits and
// underscores and wants no duplicates.
struct PlantCase {
  const char* what;
  Planted planted;
};

// Runs each test once per planted thing. The victim file stands for a file elsewhere that a
// careless write would reach through a link, so the tests compare its content at the end.
class PreparedName : public ::testing::TestWithParam<PlantCase> {
 protected:
  // Puts the case's thing at `name`; false when the system cannot make it (no symbolic links).
  bool Plant(const fs::path& name) {
    switch (GetParam().planted) {
      case Planted::nothing:
        return true;
      case Planted::leftover:
        Put(name, "leftover");
        return true;
      case Planted::readOnlyLeftover:
        Put(name, "leftover");
        return ::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_READONLY) != 0;
      case Planted::hardLinkToVictim:
        // Both names now share one file: writing through the planted name without replacing it
        // would change victim.txt.
        return ::CreateHardLinkW(name.c_str(), victim_.c_str(), nullptr) != 0;
      case Planted::symbolicLinkToVictim:
        // The flag lets an ordinary account make the link where developer mode is on; elsewhere
        // the call may fail, and the test is then skipped.
        return ::CreateSymbolicLinkW(name.c_str(), victim_.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0;
    }
    return false;
  }
  void SetUp() override { Put(victim_, "precious"); }
  // Runs before the members are destroyed, so a read-only mark that reached the victim through a
  // link cannot hinder the removal of the scratch folder.
  void TearDown() override { ::SetFileAttributesW(victim_.c_str(), FILE_ATTRIBUTE_NORMAL); }

  // Must be declared before victim_, whose initializer already asks it for a path; members are
  // initialized in the order of declaration.
  test::ScratchFolder scratch_{"new-file"};
  fs::path victim_ = scratch_.File("victim.txt");
};

TEST_P(PreparedName, ReplaceWithNewFileMakesAFileOfItsOwn) {
  const fs::path name = scratch_.File("german.lng");
  if (!Plant(name)) GTEST_SKIP() << "this system cannot make the planted name";
  {
    WinResult<UniqueFileHandle> file = ReplaceWithNewFile(name.wstring());
    ASSERT_TRUE(file) << file.error().code();
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file.value().get(), "fresh", 5, &written, nullptr));
  }
  EXPECT_EQ(Get(name), "fresh");
  EXPECT_FALSE(ReadOnly(name));
  EXPECT_EQ(Get(victim_), "precious");
}

TEST_P(PreparedName, TheSettingsFileNeighbourIsMadeAnew) {
  const fs::path settings = scratch_.File("brv_settings.dat");
  Put(settings, "[INFOS]\r\nlang=0\r\n");
  if (!Plant(scratch_.File("brv_settings.dat.brv-new"))) GTEST_SKIP() << "this system cannot make the planted name";
  ASSERT_TRUE(ReplaceFileContents(settings.wstring(), "[INFOS]\r\nlang=1\r\n"));
  EXPECT_EQ(Get(settings), "[INFOS]\r\nlang=1\r\n");
  EXPECT_EQ(Get(victim_), "precious");
  EXPECT_FALSE(fs::exists(scratch_.File("brv_settings.dat.brv-new")));
}

INSTANTIATE_TEST_SUITE_P(Names, PreparedName,
                         ::testing::Values(PlantCase{"Nothing", Planted::nothing},
                                           PlantCase{"Leftover", Planted::leftover},
                                           PlantCase{"ReadOnlyLeftover", Planted::readOnlyLeftover},
                                           PlantCase{"HardLink", Planted::hardLinkToVictim},
                                           PlantCase{"SymbolicLink", Planted::symbolicLinkToVictim}),
                         [](const auto& row) { return std::string(row.param.what); });

TEST(NewFile, CreateNewFileRefusesAnyExistingName) {
  test::ScratchFolder scratch("new-file");
  const fs::path name = scratch.File("tmp.txt");
  Put(name, "there");
  const WinResult<UniqueFileHandle> file = CreateNewFile(name.wstring());
  ASSERT_FALSE(file);
  EXPECT_EQ(file.error().code(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(Get(name), "there");
}

// Clearing the read-only mark of a name that shares its data would clear it for the other
// name as well; such a name is left as it is.
TEST(NewFile, AReadOnlyHardLinkKeepsTheOtherFilesMark) {
  test::ScratchFolder scratch("new-file");
  const fs::path victim = scratch.File("victim.txt");
  const fs::path name = scratch.File("german.lng");
  Put(victim, "precious");
  ASSERT_TRUE(::SetFileAttributesW(victim.c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(::CreateHardLinkW(name.c_str(), victim.c_str(), nullptr));
  // Whether the name itself can go without clearing the mark is the system's matter.
  (void)RemoveNameNotFollowing(name.wstring());
  EXPECT_TRUE(ReadOnly(victim));
  EXPECT_EQ(Get(victim), "precious");
  ::SetFileAttributesW(victim.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(PrivateFolder, IsNewEachTimeAndGoesWithItsContent) {
  test::ScratchFolder scratch("private");
  std::wstring first, second;
  {
    PrivateFolder a(scratch.W(), L"brv-export-");
    // The same parent and prefix again, this time with a trailing backslash: both forms must work,
    // and the second folder must still get a name of its own.
    PrivateFolder b(scratch.W() + L"\\", L"brv-export-");
    first = a.path();
    second = b.path();
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::is_directory(first));
    Put(fs::path(first) / "tmp_thebat.reg", "export");
    // Appending the file name directly works only because path() ends with a separator. Windows
    // refuses to delete a read-only file, so the destructor has to clear the mark first.
    ASSERT_TRUE(::SetFileAttributesW((first + L"tmp_thebat.reg").c_str(), FILE_ATTRIBUTE_READONLY));
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

}  // namespace
}  // namespace brv::win
