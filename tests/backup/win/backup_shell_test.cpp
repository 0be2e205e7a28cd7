// The shell operations behind the backup run: removing a set for good or into the recycle
// bin, and the system version that chooses the completion notice.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "backup/win/os_version.hpp"
#include "backup/win/recycle_folder.hpp"
#include "catalogue/win/delete_folder.hpp"

namespace brv::backup {
namespace {

namespace fs = std::filesystem;

// A set-like tree: nested folders, a read-only and a hidden file, a name outside ASCII.
fs::path MakeSetTree() {
  std::random_device rd;
  const fs::path root = fs::temp_directory_path() / (L"brv-shell-" + std::to_wstring(rd()));
  fs::create_directories(root / L"14_12_2025#10_48_05" / L"sub");
  const fs::path set = root / L"14_12_2025#10_48_05";
  std::ofstream(set / L"bck_info.dat") << "[INFOS]\nTB_Reg=TheBat!.reg\n";
  std::ofstream(set / L"TB_Mails.zip") << "x";
  std::ofstream(set / L"sub" / L"Gr\u00fc\u00dfe.txt") << "y";
  ::SetFileAttributesW((set / L"TB_Mails.zip").c_str(), FILE_ATTRIBUTE_READONLY);
  ::SetFileAttributesW((set / L"bck_info.dat").c_str(), FILE_ATTRIBUTE_HIDDEN);
  return set;
}

struct RemovalCase {
  const char* name;
  bool (*remove)(const std::wstring&);
};

class SetRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(SetRemoval, TakesTheWholeTreeAndLeavesItsNeighbours) {
  const fs::path set = MakeSetTree();
  const fs::path neighbour = set.parent_path() / L"14_12_2025#10_48_06";
  fs::create_directories(neighbour);
  std::ofstream(neighbour / L"bck_info.dat") << "[INFOS]\n";

  EXPECT_TRUE(GetParam().remove(set.wstring()));
  EXPECT_FALSE(fs::exists(set));
  EXPECT_TRUE(fs::exists(neighbour / L"bck_info.dat"));
  fs::remove_all(set.parent_path());
}

TEST_P(SetRemoval, MissingFolderIsAFailure) {
  EXPECT_FALSE(GetParam().remove((fs::temp_directory_path() / L"brv-shell-does-not-exist").wstring()));
}

INSTANTIATE_TEST_SUITE_P(Ways, SetRemoval,
                         ::testing::Values(RemovalCase{"ForGood", &catalogue::DeleteFolder},
                                           RemovalCase{"RecycleBin", &MoveFolderToRecycleBin}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(OsVersion, ComesFromTheKernelNotFromTheCompatibilityLayer) {
  const RTL_OSVERSIONINFOW info = GetOSVersion();
  // Without a manifest entry GetVersionEx stops at 6.2; the kernel tells the truth.
  OSVERSIONINFOW shimmed{};
  shimmed.dwOSVersionInfoSize = sizeof(shimmed);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  ASSERT_TRUE(::GetVersionExW(&shimmed));
#pragma GCC diagnostic pop
  EXPECT_GE(info.dwMajorVersion, shimmed.dwMajorVersion);
  EXPECT_GE(info.dwMajorVersion, 6u);
  EXPECT_EQ(WindowsVersion().MajorVersion(), info.dwMajorVersion);
}

}  // namespace
}  // namespace brv::backup
