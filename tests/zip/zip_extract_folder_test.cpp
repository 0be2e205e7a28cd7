// Extracting one stored folder: only the members inside it, each at its path below that
// folder, whatever the names' encoding; nothing outside the base folder.
#include <gtest/gtest.h>

#include "test_support.hpp"
#include "zip/name_codec.hpp"

namespace brv::zip::test {
namespace {

// Extracts one folder of a fixed archive into base/out and compares what appears under base with
// the files expected for that folder. ExtractFolderOf does the run and returns the resulting tree
// together with the names handed to the failure handler, which the tests then judge. The tree is
// taken from base, one level above the target, so that a file written beside out shows up too.
struct Extracted {
  std::vector<std::pair<std::string, std::string>> tree;
  std::vector<std::wstring> failed;
};

Extracted ExtractFolderOf(ScratchDir& dir, const std::string& archiveBytes, const std::wstring& folder) {
  WriteFile(dir / "f.zip", archiveBytes);
  ProgramArchiver a;
  Extracted out;
  // Ignoring a failure lets extraction go on, so one bad member does not hide the results of the
  // rest.
  a.OnProcessFileFailure = [&out](TZipArchiver*, const std::wstring& name, TZipProcessOperation, int, int,
                                  const std::wstring&, TZipAction& action) {
    out.failed.push_back(name);
    action = TZipAction::fxaIgnore;
  };
  a.FileName = (dir / "f.zip").wstring();
  a.OpenArchive(kModeReadDenyNone);
  fs::create_directories(dir.path() / "base" / "out");
  a.BaseDir = (dir.path() / "base" / "out").wstring();
  a.ExtractFolder(folder);
  a.CloseArchive();
  out.tree = TreeOf(dir.path() / "base");
  return out;
}

const std::string kArchive = MakeRawZip({
    {"Inbox/a.tbb", "a"},
    {"Inbox2/b.tbb", "b"},
    {"inbox\\sub\\c.tbb", "c"},
    {"Entw\x81rfe/d.tbb", "d"},                       // DOS code page
    {"\xd0\x92\xd1\x85/e.tbb", "e", kFlagUtf8},       // UTF-8
    {"Inbox/../../evil.tbb", "evil"},
    {"top.cfg", "t"},
});

TEST(ZipExtractFolder, OnlyTheFoldersMembersAreWrittenBelowTheBase) {
  struct Case {
    std::wstring folder;
    std::vector<std::string> files;  // below base/out
  };
  const Case cases[] = {
      {L"Inbox", {"a.tbb", "sub/c.tbb"}},
      {L"INBOX/", {"a.tbb", "sub/c.tbb"}},
      {L"Inbox\\sub", {"c.tbb"}},
      {L"Inbox2", {"b.tbb"}},
      {L"Entw\u00fcrfe", {"d.tbb"}},
      {L"\u0412\u0445", {"e.tbb"}},
      {L"Inbo", {}},
      {L"..", {}},
      {L"C:\\Inbox", {}},
      {L"\\Inbox", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder.begin(), c.folder.end()));
    ScratchDir dir;
    const Extracted out = ExtractFolderOf(dir, kArchive, c.folder);
    std::vector<std::string> files;
    // Paths ending in a slash are folders and are skipped; "out/sub/c.tbb" becomes "sub/c.tbb".
    for (const auto& [name, digest] : out.tree)
      if (name.back() != '/') files.push_back(name.substr(std::string("out/").size()));
    EXPECT_EQ(files, c.files);
    for (const auto& [name, digest] : out.tree) EXPECT_EQ(name.rfind("out/", 0), 0u) << name;
  }
}

TEST(ZipExtractFolder, AMemberThatLeadsOutOfTheFolderFailsAndIsWrittenNowhere) {
  ScratchDir dir;
  const Extracted out = ExtractFolderOf(dir, kArchive, L"Inbox");
  EXPECT_EQ(out.failed, std::vector<std::wstring>{L"Inbox\\..\\..\\evil.tbb"});
  // These are the places a plain join would reach: ../../evil.tbb from base/out ends in the
  // scratch folder, Inbox/../../evil.tbb ends in base.
  EXPECT_FALSE(fs::exists(dir.path() / "evil.tbb"));
  EXPECT_FALSE(fs::exists(dir.path() / "base" / "evil.tbb"));
}

}  // namespace
}  // namespace brv::zip::test
