// The folder walk of an add: nothing below the base folder is left out without the caller
// learning of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "test_support.hpp"

namespace brv::zip::test {
namespace {

// The real file system, except that chosen folders fail to list a number of times and chosen
// files report other attributes.
class WalkFs : public IFileSystem {
 public:
  // List is the only call that changes what the real file system answers; the others pass straight
  // through, so archives and extracted data are real files.
  IFileSystem& real = PlatformFileSystem();
  std::map<std::wstring, int> failingFolders;  // folder -> listings that still fail
  // The lookup uses the bare name, so an entry of that name is changed in whichever folder it is
  // listed. Stat is not altered and still gives the real attributes.
  std::map<std::wstring, uint32_t> attributesOf;  // file name -> attributes it reports
  int listings = 0;

  std::optional<std::vector<FileInfo>> List(const std::wstring& f, FsError* e) override {
    // Listings that are made to fail count as well.
    ++listings;
    // The key must equal the walk's path character for character. A key spelled differently would
    // cause no failure at all, which is why the tests build theirs from the full scratch path.
    auto failing = failingFolders.find(f);
    if (failing != failingFolders.end() && failing->second > 0) {
      // With a count of 2 the first two listings of the folder fail and the third reaches the real
      // file system.
      --failing->second;
      if (e) *e = FsError{5, L"Access is denied."};
      return std::nullopt;
    }
    auto listing = real.List(f, e);
    if (listing)
      for (auto& info : *listing)
        if (auto a = attributesOf.find(info.name); a != attributesOf.end()) info.attributes = a->second;
    return listing;
  }
  std::optional<FileInfo> Stat(const std::wstring& p) override { return real.Stat(p); }
  std::unique_ptr<IFile> Open(const std::wstring& p, FileAccess a, FileShare s, FsError* e) override {
    return real.Open(p, a, s, e);
  }
  std::unique_ptr<IFile> Create(const std::wstring& p, FileShare s, FsError* e) override { return real.Create(p, s, e); }
  std::unique_ptr<IFile> CreateNew(const std::wstring& p, FsError* e) override { return real.CreateNew(p, e); }
  bool Replace(const std::wstring& from, const std::wstring& to, FsError* e) override {
    return real.Replace(from, to, e);
  }
  bool CreateFolders(const std::wstring& p, FsError* e) override { return real.CreateFolders(p, e); }
  bool Delete(const std::wstring& p) override { return real.Delete(p); }
  bool SetAttributes(const std::wstring& p, uint32_t a) override { return real.SetAttributes(p, a); }
  bool IsRemovable(const std::wstring& p) override { return real.IsRemovable(p); }
  std::wstring CurrentFolder() override { return real.CurrentFolder(); }
  std::optional<LocalDateTime> ToLocal(int64_t t) override { return real.ToLocal(t); }
  std::optional<int64_t> FromLocal(const LocalDateTime& l) override { return real.FromLocal(l); }
  LocalDateTime NowLocal() override { return real.NowLocal(); }
};

struct AddResult {
  std::vector<std::wstring> names;
  std::vector<Failure> failures;
  std::vector<std::wstring> ignoredFolders;
  std::vector<std::wstring> linksNotFollowed;
};

// The file system comes in by reference, so the failure counts run down in the caller's object and
// its listing counter can be read afterwards.
AddResult AddWith(WalkFs& walkFs, const fs::path& archive, const fs::path& base, TZipAction answer) {
  AddResult result;
  {
    // The inner block ends the archiver's life before the finished archive is opened again for
    // checking.
    TZipArchiver a(walkFs);
    ApplyProgramSettings(a);
    a.OnProcessFileFailure = [&](TZipArchiver*, const std::wstring& file, TZipProcessOperation op, int native,
                                 int code, const std::wstring& message, TZipAction& action) {
      EXPECT_EQ(op, TZipProcessOperation::poAdd);
      result.failures.push_back({file, native, code, message});
      // Each failure gets the same answer, so with Retry the add ends only because the failure
      // count of the folder runs out.
      action = answer;
    };
    a.FileName = W(archive);
    a.OpenArchive(kModeCreate);
    a.BaseDir = W(base);
    a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
    result.ignoredFolders = a.IgnoredFolders();
    result.linksNotFollowed = a.LinksNotFollowed();
    a.CloseArchive();
  }
  // This holds for all answers: even an add that was aborted or had a folder ignored must leave an
  // archive that tests without failures.
  EXPECT_TRUE(TestArchive(archive).empty());
  result.names = ListNames(archive);
  // Sorting makes the result independent of the order in which the walk adds entries. Expected
  // lists must therefore be written in sorted order too.
  std::sort(result.names.begin(), result.names.end());
  return result;
}

TEST(ZipWalk, AFolderThatCannotBeListedIsAFailureWithItsReason) {
  struct Row {
    const char* what;
    TZipAction answer;
    // It is also the number of failures expected, since the handler is asked once for each listing
    // that fails.
    int failures;  // listings that fail before one succeeds
    std::vector<std::wstring> names;
    bool ignored;
  };
  const std::vector<std::wstring> all = {L"a.txt", L"locked/", L"locked/b.txt", L"locked/deep/",
                                         L"locked/deep/c.txt"};
  // The folder's own entry stays although its content could not be listed: its name came from the
  // listing of the parent.
  const std::vector<std::wstring> withoutLocked = {L"a.txt", L"locked/"};
  const Row rows[] = {
      {"retry until it lists", TZipAction::fxaRetry, 2, all, false},
      {"ignore: the rest is packed and the folder named", TZipAction::fxaIgnore, 1, withoutLocked, true},
      {"abort: nothing is packed", TZipAction::fxaAbort, 1, {}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchDir dir;
    WriteFile(dir / "src/a.txt", "a");
    WriteFile(dir / "src/locked/b.txt", "b");
    WriteFile(dir / "src/locked/deep/c.txt", "c");
    const std::wstring locked = W(dir.path() / "src" / "locked");
    WalkFs walkFs;
    walkFs.failingFolders[locked] = row.failures;
    AddResult r = AddWith(walkFs, dir / "w.zip", dir / "src", row.answer);
    EXPECT_EQ(r.names, row.names);
    ASSERT_EQ(r.failures.size(), static_cast<size_t>(row.failures));
    for (const Failure& f : r.failures) {
      EXPECT_EQ(f.fileName, locked);
      // The 5 set by the file system does not become the native error. Only its text is carried
      // over, placed before the native error, which the message pads to five digits.
      EXPECT_EQ(f.nativeError, 68);
      EXPECT_EQ(f.errorCode, 41);
      EXPECT_EQ(f.message, L"Archiver: Cannot list folder \"" + locked + L"\": Access is denied. - Native error: 00068");
    }
    // Only Ignore puts the folder on this list. After Retry it was packed in the end, and after
    // Abort the list stays empty as well.
    EXPECT_EQ(r.ignoredFolders, row.ignored ? std::vector<std::wstring>{locked} : std::vector<std::wstring>{});
  }
}

TEST(ZipWalk, AnUnlistableBaseFolderIsAFailureToo) {
  ScratchDir dir;
  WriteFile(dir / "src/a.txt", "a");
  WalkFs walkFs;
  walkFs.failingFolders[W(dir.path() / "src")] = 1;
  AddResult r = AddWith(walkFs, dir / "w.zip", dir / "src", TZipAction::fxaIgnore);
  // Unlike an ignored subfolder, the base folder leaves no entry of its own, so the archive is
  // empty.
  EXPECT_TRUE(r.names.empty());
  ASSERT_EQ(r.failures.size(), 1u);
  EXPECT_EQ(r.ignoredFolders, std::vector<std::wstring>{W(dir.path() / "src")});
}

TEST(ZipWalk, AFailureHandlerThatThrowsLeavesTheEmptyArchive) {
  ScratchDir dir;
  WriteFile(dir / "src/a.txt", "a");
  WriteFile(dir / "src/sub/b.txt", "b");
  WalkFs walkFs;
  walkFs.failingFolders[W(dir.path() / "src" / "sub")] = 1;
  {
    TZipArchiver a(walkFs);
    ApplyProgramSettings(a);
    // The exception has to pass through AddFiles to the caller unchanged, and the archiver must
    // still accept the close that follows.
    a.OnProcessFileFailure = [](TZipArchiver*, const std::wstring&, TZipProcessOperation, int, int,
                                const std::wstring&, TZipAction&) { throw std::runtime_error("abandoned"); };
    a.FileName = W(dir / "w.zip");
    a.OpenArchive(kModeCreate);
    a.BaseDir = W(dir / "src");
    EXPECT_THROW(a.AddFiles(L"*.*", kDefaultSearchAttr, L""), std::runtime_error);
    a.CloseArchive();
  }
  // A ZIP without members or comment is just its 22-byte end record, so a.txt was not packed
  // either, although its own folder could be listed.
  EXPECT_EQ(fs::file_size(dir / "w.zip"), 22u);
}

TEST(ZipWalk, EveryFileIsTakenWhateverItsAttributes) {
  struct Row { const char* name; uint32_t attributes; bool taken; };
  const Row rows[] = {
      {"temporary.txt", 0x100, true},            // temporary, archive bit clear
      {"temp-unindexed.txt", 0x2100, true},      // temporary and not content-indexed
      {"sparse.txt", 0x200, true},
      {"offline.txt", 0x1000, true},
      {"encrypted.txt", 0x4000, true},
      {"no-bits.txt", 0, true},
      {"hidden-temp.txt", 0x102, true},          // the mask has the hidden bit
  };
  ScratchDir dir;
  WalkFs walkFs;
  std::vector<std::wstring> expected;
  for (const Row& row : rows) {
    WriteFile(dir / ("src/" + std::string(row.name)), row.name);
    // Only the listing reports these bits; the file on disk is an ordinary one, so the rows do not
    // depend on what the platform can set.
    walkFs.attributesOf[W(fs::path(row.name))] = row.attributes;
    if (row.taken) expected.push_back(W(fs::path(row.name)));
  }
  std::sort(expected.begin(), expected.end());
  // With Abort as the answer, a single failing file would show up both as a failure and as missing
  // names.
  AddResult r = AddWith(walkFs, dir / "w.zip", dir / "src", TZipAction::fxaAbort);
  EXPECT_TRUE(r.failures.empty());
  EXPECT_EQ(r.names, expected);
}

TEST(ZipWalk, HiddenAndSystemFilesNeedTheirBitInTheMask) {
  ScratchDir dir;
  WriteFile(dir / "src/plain.txt", "p");
  WriteFile(dir / "src/hidden.txt", "h");
  WriteFile(dir / "src/system.txt", "s");
  WalkFs walkFs;
  // The archive bit is in the mask used below, yet the file must be left out: one shared bit is
  // not enough when the hidden bit is missing from the mask.
  walkFs.attributesOf[L"hidden.txt"] = attr::kHidden | attr::kArchive;
  walkFs.attributesOf[L"system.txt"] = attr::kSystem;
  TZipArchiver a(walkFs);
  ApplyProgramSettings(a);
  a.FileName = W(dir / "w.zip");
  a.OpenArchive(kModeCreate);
  a.BaseDir = W(dir / "src");
  // AddWith is not used here because it passes the default mask, and this test needs one without
  // the hidden and system bits.
  a.AddFiles(L"*.*", attr::kArchive | attr::kFolder, L"");
  a.CloseArchive();
  EXPECT_EQ(ListNames(dir / "w.zip"), std::vector<std::wstring>{L"plain.txt"});
}

#ifndef _WIN32
// Windows links are tested under Wine; here the POSIX adapter reports symbolic links the way
// Windows reports them.
TEST(ZipWalk, LinksToFoldersAreNamedAndNeitherStoredNorFollowed) {
  ScratchDir dir;
  WriteFile(dir / "src/a.txt", "a");
  WriteFile(dir / "src/sub/b.txt", "b");
  WriteFile(dir / "elsewhere/secret.txt", "s");
  // The link leads from src/sub back to src, so a walk that followed it would meet sub/up again
  // below itself.
  fs::create_directory_symlink("..", dir / "src/sub/up");  // a loop
  fs::create_directory_symlink(dir / "elsewhere", dir / "src/away");
  fs::create_symlink("a.txt", dir / "src/link.txt");  // a link to a file is read through
  WalkFs walkFs;
  AddResult r = AddWith(walkFs, dir / "w.zip", dir / "src", TZipAction::fxaAbort);
  EXPECT_TRUE(r.failures.empty());
  // Neither folder link appears as an entry, not even as an empty folder, while the file link is
  // stored under its own name.
  EXPECT_EQ(r.names, (std::vector<std::wstring>{L"a.txt", L"link.txt", L"sub/", L"sub/b.txt"}));
  // A set is compared because the order in which the walk meets the links does not matter.
  std::set<std::wstring> links(r.linksNotFollowed.begin(), r.linksNotFollowed.end());
  EXPECT_EQ(links, (std::set<std::wstring>{W(dir / "src/away"), W(dir / "src/sub/up")}));
  // Only src and src/sub need listing. The bound leaves some room above two, but a walk going
  // round the loop would soon pass it.
  EXPECT_LT(walkFs.listings, 5);
}
#endif

}  // namespace
}  // namespace brv::zip::test
