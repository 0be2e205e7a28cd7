// Links in the user's folders and the access of the staging folders: the restore writes only
// into folders of its own and never through a name that leads elsewhere.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "restore_fixture.hpp"

using namespace brv;
using namespace brv::catalogue;
using namespace brv::catalogue::test;

namespace {

// googletest builds a new object of this class for each test, so the disk settings and fake
// answers one test changes never reach the next.
class RestoreLinks : public ::testing::Test, public RestoreScene {};

#ifndef _WIN32
// The mask 07777 keeps the permission bits with setuid, setgid and sticky, and drops the file
// type. stat follows links, so a link yields the access of what it leads to. A path that cannot be
// read gives 0, which matches neither 0700 nor 0750 below.
unsigned Mode(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Notes the access of each folder the archives are unpacked into, at that moment.
class WatchingArchives : public RestoreArchives {
 public:
  explicit WatchingArchives(RestoreArchives& inner) : inner_(inner) {}
  ArchiveSummary Inspect(const std::wstring& archive) override { return inner_.Inspect(archive); }
  Extraction Extract(const std::wstring& archive, const std::wstring& folder) override {
    // Read before the call is passed on, so the entry shows the access the folder has while it is
    // being filled, not what it gets later.
    modes.push_back(Mode(fs::path(folder)));
    return inner_.Extract(archive, folder);
  }
  ArchiveSummary InspectFolder(const std::wstring& archive, const std::wstring& inside) override {
    return inner_.InspectFolder(archive, inside);
  }
  Extraction ExtractFolder(const std::wstring& archive, const std::wstring& inside, const std::wstring& folder) override {
    modes.push_back(Mode(fs::path(folder)));
    return inner_.ExtractFolder(archive, inside, folder);
  }
  std::vector<std::pair<std::wstring, std::uint64_t>> Members(const std::wstring& archive) override {
    return inner_.Members(archive);
  }
  // One entry for each Extract or ExtractFolder call, in call order; the calls that only inspect
  // add none.
  std::vector<unsigned> modes;

 private:
  // Not owned: the wrapped object must outlive this one, as `real`, declared before `archives`,
  // does in the last test.
  RestoreArchives& inner_;
};

TEST_F(RestoreLinks, ALinkedFolderInTheUserFolderIsMovedAsideNotEntered) {
  const fs::path set = MakeSet({{"Variable_Data.zip", "user"}});
  MakeTree("elsewhere", {{"own.txt", "own"}});
  const Tree elsewhere = TreeOf("elsewhere");
  // The real folder has to go first, because a link cannot be created under a name that is taken.
  // The set was made earlier and still holds data/list.txt.
  fs::remove_all(Path("user/data"));
  fs::create_directory_symlink(Path("elsewhere"), Path("user/data"));
  // Without a recycle bin the previous content stays beside the folder, where the check on
  // user.brv-previous/data finds the link.
  disk.recycleBin = false;

  RunRestore(set);

  EXPECT_EQ(TreeOf("elsewhere"), elsewhere) << "nothing is written through the link";
  EXPECT_FALSE(fs::is_symlink(Path("user/data")));
  EXPECT_EQ(brv::test::Get(Path("user/data/list.txt")), "list");
  EXPECT_TRUE(fs::is_symlink(Path("user.brv-previous/data"))) << "the link itself is kept aside";
  // rfind with position 0 can only match at the start, so this asks whether the message begins
  // with the text.
  EXPECT_EQ(messages.shown.back().rfind(L"Backup wiederhergestellt.", 0), 0u);
}

TEST_F(RestoreLinks, ALinkedFileInTheUserFolderIsReplacedNotWrittenThrough) {
  const fs::path set = MakeSet({{"Variable_Data.zip", "user"}});
  MakeTree("elsewhere", {{"victim.ini", "victim"}});
  fs::remove(Path("user/plugin.ini"));
  fs::create_symlink(Path("elsewhere/victim.ini"), Path("user/plugin.ini"));

  RunRestore(set);

  EXPECT_EQ(brv::test::Get(Path("elsewhere/victim.ini")), "victim");
  EXPECT_FALSE(fs::is_symlink(Path("user/plugin.ini")));
  // The set was made before the link took the file's place, so its archive holds the real
  // plugin.ini with "old-ini".
  EXPECT_EQ(brv::test::Get(Path("user/plugin.ini")), "old-ini");
}

TEST_F(RestoreLinks, AFailedMergeGivesTheLinkBackAndLeavesWhereItLeadsAlone) {
  const fs::path set = MakeSet({{"Variable_Data.zip", "user"}});
  MakeTree("elsewhere", {{"own.txt", "own"}});
  const Tree elsewhere = TreeOf("elsewhere");
  fs::remove_all(Path("user/data"));
  fs::create_directory_symlink(Path("elsewhere"), Path("user/data"));
  // The last move in fails, so everything moved so far goes back.
  disk.refuse = [](const std::wstring& from) { return from.find(L"plugin.ini") != std::wstring::npos &&
                                                      from.find(L".brv-restore") != std::wstring::npos; };

  // The refusal needs both names in the source path: plugin.ini may still be moved aside out of
  // the user folder, and only its move out of the staging folder fails.
  RunRestore(set);

  EXPECT_TRUE(fs::is_symlink(Path("user/data")));
  EXPECT_EQ(TreeOf("elsewhere"), elsewhere);
  EXPECT_FALSE(fs::exists(Path("user.brv-previous")));
}

TEST_F(RestoreLinks, StagingIsPrivateAndTheRestoredFolderGetsTheAccessOfTheOneItReplaces) {
  const fs::path set = MakeSet({{"TB_Mails.zip", "mail"}, {"Variable_Data.zip", "user"}});
  // 0750 differs from the staging folder's 0700, so a mail folder that merely kept the staging
  // access would fail the check at the end.
  fs::permissions(Path("mail"), static_cast<fs::perms>(0750));
  ZipRestoreArchives real(archiver_, [] { return false; });
  WatchingArchives archives(real);
  chooser.choices = {FolderChooser::Choice{set.wstring(), set.filename().wstring()}};
  ListRow row{L"14.12.2025 10:48:05", 0, set.wstring() + L"\\", L"14_12_2025#10_48_05"};

  RestoreSet(&row, RestoreServices{messages, chooser, disk, archives, windows});

  // Two archives are in the set, so two folders are noted; 0700 gives access to the owner alone.
  EXPECT_EQ(archives.modes, (std::vector<unsigned>{0700, 0700}));
  EXPECT_EQ(Mode(Path("mail")), 0750u);
  EXPECT_EQ(brv::test::Get(Path("user/data/list.txt")), "list");
  EXPECT_EQ(messages.shown.back().rfind(L"Backup wiederhergestellt.", 0), 0u);
}
#endif

}  // namespace
