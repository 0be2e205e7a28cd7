#include "app/settings_migration.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

class SettingsMigration : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("brv-migration-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "appdata");
    fs::create_directories(root_ / "program");
  }
  void TearDown() override { fs::remove_all(root_); }

  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::wstring Folder(const char* name) const { return (root_ / name).wstring() + static_cast<wchar_t>(fs::path::preferred_separator); }

  fs::path root_;
};

TEST_F(SettingsMigration, MovesTheFileIntoTheProgramFolder) {
  Write(root_ / "appdata" / "brv_settings.dat", "[INFOS]\r\nlang=1\r\n");
  EXPECT_TRUE(brv::MigrateSettingsFile(Folder("appdata"), Folder("program")));
  EXPECT_FALSE(fs::exists(root_ / "appdata" / "brv_settings.dat"));
  EXPECT_EQ(Read(root_ / "program" / "brv_settings.dat"), "[INFOS]\r\nlang=1\r\n");
}

TEST_F(SettingsMigration, NeverReplacesTheFileInTheProgramFolder) {
  Write(root_ / "appdata" / "brv_settings.dat", "old");
  Write(root_ / "program" / "brv_settings.dat", "current");
  EXPECT_FALSE(brv::MigrateSettingsFile(Folder("appdata"), Folder("program")));
  EXPECT_EQ(Read(root_ / "program" / "brv_settings.dat"), "current");
  EXPECT_EQ(Read(root_ / "appdata" / "brv_settings.dat"), "old");
}

TEST_F(SettingsMigration, NothingToMoveAndUnwritableTargetAreQuiet) {
  EXPECT_FALSE(brv::MigrateSettingsFile(Folder("appdata"), Folder("program")));
  Write(root_ / "appdata" / "brv_settings.dat", "old");
  EXPECT_FALSE(brv::MigrateSettingsFile(Folder("appdata"), Folder("missing-folder")));
  EXPECT_EQ(Read(root_ / "appdata" / "brv_settings.dat"), "old");
}

}  // namespace
