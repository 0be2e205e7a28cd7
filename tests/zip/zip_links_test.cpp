// Extraction never follows a link below its base folder, nor creates anything through one: a
// process that plants a link there while the archive is unpacked cannot carry a file elsewhere.
// Symbolic links stand in for the junctions of Windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "test_support.hpp"

namespace brv::zip::test {
namespace {

#ifndef _WIN32
TEST(ZipLinks, ExtractionRefusesEveryLinkBelowItsBase) {
  struct Row {
    const char* what;
    std::vector<std::string> entries;                       // files of the archive
    std::function<void(const fs::path& base, const fs::path& outside)> plant;
    const char* refused;                                     // the entry that must fail
    int nativeError;  // the engine's own number: the folder or the file cannot be created
  };
  const Row rows[] = {
      {"a linked folder", {"sub/file.txt"},
       [](const fs::path& base, const fs::path& outside) { fs::create_directory_symlink(outside, base / "sub"); },
       "sub/file.txt", err::kCannotCreateDir},
      {"a linked folder deeper down", {"a/b/c/d.txt"},
       [](const fs::path& base, const fs::path& outside) {
         fs::create_directories(base / "a");
         fs::create_directory_symlink(outside, base / "a/b");
       },
       "a/b/c/d.txt", err::kCannotCreateDir},
      {"a link in place of a file", {"file.txt"},
       [](const fs::path& base, const fs::path& outside) {
         WriteFile(outside / "victim.txt", "victim");
         fs::create_symlink(outside / "victim.txt", base / "file.txt");
       },
       "file.txt", err::kCannotCreateFile},
      {"a link to nothing yet", {"new.txt"},
       [](const fs::path& base, const fs::path& outside) { fs::create_symlink(outside / "made.txt", base / "new.txt"); },
       "new.txt", err::kCannotCreateFile},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchDir dir;
    for (const std::string& name : row.entries) WriteFile(dir / ("source/" + name), "content of " + name);
    WriteFile(dir / "source/plain.txt", "plain");
    AddTree(dir / "x.zip", dir / "source");
    fs::create_directories(dir / "base");
    fs::create_directories(dir / "outside");
    row.plant(dir / "base", dir / "outside");
    const auto outsideBefore = TreeOf(dir / "outside");

    const std::vector<Failure> failures = ExtractTree(dir / "x.zip", dir / "base");

    // The refused entry fails with its reason; so may the folder entries on its way, and no other.
    std::wstring refused = W(fs::u8path(row.refused));
    std::replace(refused.begin(), refused.end(), L'/', L'\\');
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures.back().fileName, refused);
    EXPECT_EQ(failures.back().nativeError, row.nativeError);
    for (const Failure& failure : failures) {
      const std::wstring name = failure.fileName.substr(0, failure.fileName.find_last_not_of(L'\\') + 1);
      EXPECT_EQ(refused.rfind(name, 0), 0u);
    }
    EXPECT_EQ(TreeOf(dir / "outside"), outsideBefore) << "nothing was written through the link";
    EXPECT_EQ(ReadFile(dir / "base/plain.txt"), "plain") << "the other entries are extracted";
  }
}

TEST(ZipLinks, ALinkAtOrAboveTheBaseIsTheCallersChoiceAndFollowed) {
  ScratchDir dir;
  WriteFile(dir / "source/sub/file.txt", "content");
  AddTree(dir / "x.zip", dir / "source");
  fs::create_directories(dir / "real");
  fs::create_directory_symlink(dir / "real", dir / "base");

  EXPECT_TRUE(ExtractTree(dir / "x.zip", dir / "base").empty());
  EXPECT_EQ(ReadFile(dir / "real/sub/file.txt"), "content");
}
#endif

}  // namespace
}  // namespace brv::zip::test
