#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backup/source_size.hpp"
#include "support/scratch_folder.hpp"

namespace fs = std::filesystem;

namespace {

void Put(const fs::path& file, size_t bytes) { std::ofstream(file, std::ios::binary) << std::string(bytes, 'x'); }

TEST(SourceSize, EveryFileBelowTheFolderWithoutFollowingLinks) {
  brv::test::ScratchFolder scratch("source-size");
  const fs::path source = scratch.path() / "mail";
  fs::create_directories(source / "inbox" / "deeper");
  fs::create_directories(source / ".hidden");
  fs::create_directories(source / "empty");
  Put(source / "account.cfg", 1000);
  Put(source / "inbox" / "messages.tbb", 250000);
  Put(source / "inbox" / "deeper" / "index.tbi", 7);
  Put(source / ".hidden" / "state", 30);  // the archive takes dotted folders in as well
  const fs::path elsewhere = scratch.path() / "elsewhere";
  fs::create_directories(elsewhere);
  Put(elsewhere / "big.bin", 900000);
  std::error_code noLinks;
  fs::create_directory_symlink(elsewhere, source / "linked", noLinks);

  EXPECT_EQ(brv::backup::SourceTreeBytes(brv::zip::PlatformFileSystem(), source.wstring()), 251037u);
  EXPECT_EQ(brv::backup::SourceTreeBytes(brv::zip::PlatformFileSystem(), (scratch.path() / "gone").wstring()), 0u);
}

}  // namespace
