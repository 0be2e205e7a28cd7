/*
 * Checks on real files how the settings file moves between two folders. The fixture creates both
 * folders before each test, and the tests look at the return value as well as at what is left on
 * either side.
 */
#include "app/settings_migration.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/local_file_store.hpp"
#include "support/scratch_folder.hpp"

namespace fs = std::filesystem;

using brv::test::Get;
using brv::test::Put;

namespace {

class SettingsMigration : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(scratch_.File("appdata"));
    fs::create_directories(scratch_.File("program"));
  }
  // Only builds the path and creates nothing, which the missing-folder case depends on.
  std::wstring Folder(const char* name) const {
    return scratch_.File(name).wstring() + static_cast<wchar_t>(fs::path::preferred_separator);
  }

  brv::test::ScratchFolder scratch_{"migration"};
  // Must stay below scratch_, since members are initialised in order of declaration.
  const fs::path& root_ = scratch_.path();
};

TEST_F(SettingsMigration, MovesTheFileIntoTheProgramFolder) {
  Put(root_ / "appdata" / "brv_settings.dat", "[INFOS]\r\nlang=1\r\n");
  EXPECT_TRUE(brv::MigrateSettingsFile(brv::test::LocalFiles(), Folder("appdata"), Folder("program")));
  EXPECT_FALSE(fs::exists(root_ / "appdata" / "brv_settings.dat"));
  EXPECT_EQ(Get(root_ / "program" / "brv_settings.dat"), "[INFOS]\r\nlang=1\r\n");
}

TEST_F(SettingsMigration, NeverReplacesTheFileInTheProgramFolder) {
  Put(root_ / "appdata" / "brv_settings.dat", "old");
  Put(root_ / "program" / "brv_settings.dat", "current");
  // The two contents differ, so an overwrite in either direction would show.
  EXPECT_FALSE(brv::MigrateSettingsFile(brv::test::LocalFiles(), Folder("appdata"), Folder("program")));
  EXPECT_EQ(Get(root_ / "program" / "brv_settings.dat"), "current");
  EXPECT_EQ(Get(root_ / "appdata" / "brv_settings.dat"), "old");
}

TEST_F(SettingsMigration, NothingToMoveAndUnwritableTargetAreQuiet) {
  // No file has been put yet, so this call is the nothing-to-move case and has to come first.
  EXPECT_FALSE(brv::MigrateSettingsFile(brv::test::LocalFiles(), Folder("appdata"), Folder("program")));
  Put(root_ / "appdata" / "brv_settings.dat", "old");
  EXPECT_FALSE(brv::MigrateSettingsFile(brv::test::LocalFiles(), Folder("appdata"), Folder("missing-folder")));
  EXPECT_EQ(Get(root_ / "appdata" / "brv_settings.dat"), "old");
}

}  // namespace
