/*
 * Measures a real folder tree larger than 32 bits can count, and checks the caption made from a
 * set name when nothing is trimmed. The size test skips itself where the file system refuses such
 * a file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/folder_size.hpp"
#include "common/codepage.hpp"
#include "common/set_layout.hpp"
#include "support/scratch_folder.hpp"

namespace fs = std::filesystem;
using namespace brv;

TEST(GetFolderSize, ARealTreeBeyondFourGibibytesCountsInFull) {
  brv::test::ScratchFolder folder("folder-size");
  fs::create_directories(folder.path() / "set" / "sub");
  fs::create_directories(folder.path() / "set" / ".dot");
  const std::uintmax_t big = (5ull << 30) + 123;
  {
    // Creates the file empty; the block closes the stream before the file is resized.
    std::ofstream(folder.path() / "set" / "sub" / "TB_Mails.zip", std::ios::binary);
  }
  std::error_code ec;
  fs::resize_file(folder.path() / "set" / "sub" / "TB_Mails.zip", big, ec);  // sparse where the file system can
  if (ec) GTEST_SKIP() << "no file of 5 GiB here: " << ec.message();
  brv::test::Put(folder.path() / "set" / "bck_info.dat", std::string(100, 'i'));
  brv::test::Put(folder.path() / "set" / ".dot" / "hidden", std::string(4096, 'h'));
  FileSystemFolderLister lister;
  // A 32-bit sum would wrap and come out 4 GiB short.
  const std::uint64_t size = GetFolderSize(lister, folder.path().wstring() + L"\\set", true);
  EXPECT_EQ(size, big + 100) << "a sub-folder whose name begins with a point is left out";
  // The 223 bytes above 5 GiB vanish in the whole-number division.
  EXPECT_EQ(size / 1024, 5242880u);
}

TEST(BackupCaption, FromTheSetNameUntrimmed) {
  struct Case {
    const wchar_t* name;
    const wchar_t* caption;
  } const cases[] = {
      {L"14_12_2023#10_48_05", L"14.12.2023 10:48:05"},
      {L"01_03_2026#09_05_03", L"01.03.2026 09:05:03"},
      {L"Backup", L".. ::Backup"},
      {L" 14_12_2023#10_48_05", L" 14.12.2023 10:48:05"},
  };
  // With trimming off, the leading space of the last case reaches the caption.
  for (const Case& c : cases) EXPECT_EQ(BackupCaption(SplitBackupName(c.name, false)), c.caption) << WideToUtf8(c.name);
}
