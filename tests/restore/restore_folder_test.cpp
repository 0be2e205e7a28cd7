// A restore of some folders of the mail archive: which members a pick selects, and that each
// picked folder is replaced whole while the rest of the mail folder stays, or, when any step
// fails, that everything is as it was.
#include <gtest/gtest.h>

#include "restore/mail_folders.hpp"
#include "restore_fixture.hpp"

using namespace brv;
using namespace brv::catalogue;
using namespace brv::catalogue::test;

namespace {

// Names as the engine gives them back, DOS code page and UTF-8 ones decoded alike.
const std::vector<ArchiveMember> kMembers = {
    {L"Acc1/Inbox/messages.tbb", 100, false},
    {L"Acc1/Inbox/messages.tbi", 20, false},
    {L"Acc1/Inbox2/messages.tbb", 50, false},
    {L"Acc1/account.cfg", 3, false},
    {L"Acc2\\Entw\u00fcrfe\\draft.tbb", 7, false},
    {L"Acc2/\u0412\u0445\u043e\u0434\u044f\u0449\u0438\u0435/in.tbb", 9, false},
    {L"Acc2/Leer/", 0, true},
    {L"top.cfg", 1, false},
    {L"../outside/x.tbb", 5, false},
    {L"Acc1/../../y.tbb", 5, false},
    {L"C:\\abs\\z.tbb", 5, false},
    {L"\\root\\z.tbb", 5, false},
};

// Searches `nodes` only, not their children, and compares names exactly, case included. The result
// points into the caller's vector, so the tree has to outlive it. It is null when nothing matches,
// which is why the tests assert a node before they read it.
const MailFolderNode* Child(const std::vector<MailFolderNode>& nodes, const std::wstring& name) {
  for (const MailFolderNode& node : nodes)
    if (node.name == name) return &node;
  return nullptr;
}

TEST(MailFolders, TheTreeHoldsTheAccountsAndTheirFoldersWithSizesAndNothingOutside) {
  const std::vector<MailFolderNode> tree = BuildMailFolderTree(kMembers);
  // Of the twelve members only seven lie in a folder of the tree. top.cfg has no folder, and the
  // last four climb out with `..` or start at a drive or root, so they must neither make a node
  // nor add to one.
  ASSERT_EQ(tree.size(), 2u);
  const MailFolderNode* acc1 = Child(tree, L"Acc1");
  const MailFolderNode* acc2 = Child(tree, L"Acc2");
  ASSERT_TRUE(acc1 && acc2);
  // 100 + 20 + 50 + 3 = 173 over four files: a node counts everything below it, not just the files
  // directly in it. `Acc1/../../y.tbb` starts with Acc1 too, and would make this 178 if it were
  // counted.
  EXPECT_EQ(acc1->bytes, 173u);
  EXPECT_EQ(acc1->files, 4u);
  ASSERT_EQ(acc1->children.size(), 2u);
  EXPECT_EQ(acc1->children[0].name, L"Inbox");
  EXPECT_EQ(acc1->children[0].path, L"Acc1\\Inbox");
  // 100 + 20. Inbox2 begins with the same letters, and its 50 bytes must not end up here.
  EXPECT_EQ(acc1->children[0].bytes, 120u);
  EXPECT_EQ(acc1->children[1].name, L"Inbox2");
  EXPECT_EQ(acc1->children[1].bytes, 50u);
  ASSERT_EQ(acc2->children.size(), 3u);
  const MailFolderNode* drafts = Child(acc2->children, L"Entw\u00fcrfe");
  ASSERT_TRUE(drafts);
  EXPECT_EQ(drafts->path, L"Acc2\\Entw\u00fcrfe");
  EXPECT_EQ(drafts->bytes, 7u);
  // Leer has no files, so its node can only come from the folder's own entry in the archive.
  const MailFolderNode* empty = Child(acc2->children, L"Leer");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->bytes, 0u);
  EXPECT_EQ(empty->files, 0u);
  EXPECT_TRUE(Child(acc2->children, L"\u0412\u0445\u043e\u0434\u044f\u0449\u0438\u0435"));
}

// The two members differ in case and in the kind of slash. Their sizes add up to 1 + 2 = 3 in one
// node, and its path keeps the first spelling, written with backslashes.
TEST(MailFolders, OneFolderSpelledTwoWaysIsOneNode) {
  const std::vector<MailFolderNode> tree =
      BuildMailFolderTree({{L"Acc1/Inbox/a", 1, false}, {L"ACC1\\INBOX\\b", 2, false}});
  ASSERT_EQ(tree.size(), 1u);
  ASSERT_EQ(tree[0].children.size(), 1u);
  EXPECT_EQ(tree[0].children[0].bytes, 3u);
  EXPECT_EQ(tree[0].children[0].path, L"Acc1\\Inbox");
}

// Kept picks have backslashes and no trailing one. A parent swallows its subfolder even when it is
// picked later and in another case, as in the second row. The last row leaves nothing: the empty
// pick and `.` name no folder below the mail folder, so they go the same way as the absolute and
// climbing ones.
TEST(MailFolders, PicksThatLeadOutsideOrLieInsideAnotherAreDropped) {
  struct Case {
    std::vector<std::wstring> picks;
    std::vector<std::wstring> kept;
  };
  const Case cases[] = {
      {{L"Acc1/Inbox", L"Acc1\\Inbox2"}, {L"Acc1\\Inbox", L"Acc1\\Inbox2"}},
      {{L"Acc1\\Inbox\\Sub", L"acc1\\inbox"}, {L"acc1\\inbox"}},
      {{L"Acc1", L"Acc1\\Inbox", L"Acc2\\Leer\\"}, {L"Acc1", L"Acc2\\Leer"}},
      {{L"..\\x", L"..", L"Acc1\\..\\..\\x", L"C:\\Mail", L"\\\\server\\share", L"\\root", L"", L"."}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizedFolderPicks(c.picks), c.kept);
}

TEST(MailFolders, EachPickBecomesAStepReplacingItsFolderBelowTheMailFolder) {
  RestoreStep mail;
  mail.key = L"TB_Mail_Dir";
  mail.target = L"C:\\Mail\\";
  mail.archive = L"D:\\set\\TB_Mails.zip";
  mail.archiveName = L"TB_Mails.zip";
  // The copy differs from the mail step in its key alone, so the key is what must keep it from
  // being split up by the picks.
  RestoreStep prog = mail;
  prog.key = L"TB_Prog_Dir";
  std::vector<RestoreStep> steps = {mail, prog};
  RestrictMailStep(steps, {L"Acc1/Inbox", L"..\\x", L"Acc2"});
  // Two of the three picks are usable, and the program step follows them: 2 + 1 = 3. The expected
  // order has the last pick first, and the checks below go by position.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].target, L"C:\\Mail\\Acc2\\");
  EXPECT_EQ(steps[0].archiveFolder, L"Acc2");
  EXPECT_EQ(steps[1].target, L"C:\\Mail\\Acc1\\Inbox\\");
  EXPECT_EQ(steps[1].archiveFolder, L"Acc1\\Inbox");
  EXPECT_TRUE(steps[1].replacesFolder);
  EXPECT_EQ(steps[2].key, L"TB_Prog_Dir");
  // Holds for the program step too, because its target was copied from the mail step and is the
  // mail folder itself.
  for (const RestoreStep& step : steps) EXPECT_TRUE(IsSameOrInside(step.target, L"C:\\Mail"));
}

// Picks the mail folders, and only the mail.
class FolderConfirmation : public RestoreConfirmation {
 public:
  // Read when the restore asks for the parts, so a test has to fill it before the run.
  std::vector<std::wstring> folders;
  // Stays empty until the restore offers the folders, so a test can tell "never offered" from
  // "offered an empty tree".
  std::optional<std::vector<MailFolderNode>> tree;
  std::optional<PartsChoice> ChooseParts(const Describe&, const std::vector<RestorePart>&) override {
    return PartsChoice{{RestorePart::Mail}, false, folders};
  }
  void OpenFolder(const std::wstring&) override {}
  // Reads the tree at once instead of keeping the function: the archives it may read from are a
  // local of `Run` and are gone when that returns.
  void OfferMailFolders(std::function<std::vector<MailFolderNode>()> readTree) override { tree = readTree(); }
};

// Written as UTF-8 bytes, so the value does not depend on how this source is saved. The `r` is no
// hex digit and therefore ends the escape before it.
const std::string kDrafts = "Entw\xc3\xbcrfe";                                    // stored in the DOS code page
const std::string kIncoming = "\xd0\x92\xd1\x85\xd0\xbe\xd0\xb4\xd1\x8f\xd1\x89\xd0\xb8\xd0\xb5";  // in UTF-8

class FolderScene : public RestoreScene {
 public:
  // The order matters: build the folders, make the set, take `backedUp`, change the files, take
  // `before`. A change made ahead of `MakeSet` would be in the archive, and the tests could no
  // longer tell restored files from untouched ones.
  FolderScene() {
    MakeTree("mail", {{"Acc1/Inbox/messages.tbb", "inbox at the backup"},
                      {"Acc1/Inbox/sub/old.tbb", "old"},
                      {"Acc1/Inbox2/messages.tbb", "inbox2 at the backup"},
                      {"Acc2/" + kDrafts + "/draft.tbb", "draft at the backup"},
                      {"Acc2/" + kIncoming + "/in.tbb", "incoming at the backup"}});
    // `MakeTree` makes folders only for the files it writes, so an empty one has to be made by
    // hand.
    fs::create_directories(Path("mail/Acc2/Leer"));
    set = MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}, {"Variable_Data.zip", "user"}});
    backedUp = Snapshot();
    // Since the set: every folder has changed.
    brv::test::Put(Path("mail/Acc1/Inbox/messages.tbb"), "inbox today");
    // One file is deleted and the next one added, so a folder that comes back whole must regain
    // old.tbb and lose later.tbb. Unpacking over the present files would leave later.tbb behind.
    fs::remove(Path("mail/Acc1/Inbox/sub/old.tbb"));
    brv::test::Put(Path("mail/Acc1/Inbox/later.tbb"), "later");
    brv::test::Put(Path("mail/Acc1/Inbox2/messages.tbb"), "inbox2 today");
    brv::test::Put(Path("mail/Acc2/" + kDrafts + "/draft.tbb"), "draft today");
    brv::test::Put(Path("mail/Acc2/" + kIncoming + "/in.tbb"), "incoming today");
    brv::test::Put(Path("mail/Acc2/Leer/new.tbb"), "new");
    brv::test::Put(Path("prog/TheBat.exe"), "program today");
    before = Snapshot();
  }
  // Takes the disk as a parameter so that a failing one can stand in for the scene's own.
  // Cancelling is switched off here.
  RestoreReport Run(RestoreDisk& on) {
    chooser.choices = {FolderChooser::Choice{set.wstring(), set.filename().wstring()}};
    ZipRestoreArchives archives(archiver_, [] { return false; });
    ListRow row{L"14.12.2025 10:48:05", 0, set.wstring() + L"\\", L"14_12_2025#10_48_05"};
    return RestoreSet(&row, RestoreServices{messages, chooser, on, archives, windows, protectedFolders, nullptr,
                                            &confirmation});
  }
  // The mail folder with `folders` as they were in the set and the rest as it is now.
  Tree Expected(const std::vector<std::string>& folders) const {
    // The slash after the folder name keeps `Acc1/Inbox` from taking in
    // `Acc1/Inbox2/messages.tbb`. `rfind` from position 0 is a test for the beginning of the name.
    auto inside = [&](const std::string& name) {
      for (const std::string& folder : folders)
        if (name == folder || name.rfind(folder + "/", 0) == 0) return true;
      return false;
    };
    Tree expected;
    for (const auto& entry : before.at("mail"))
      if (!inside(entry.first)) expected.push_back(entry);
    for (const auto& entry : backedUp.at("mail"))
      if (inside(entry.first)) expected.push_back(entry);
    // The entries come from two trees one after the other, so they are sorted before a comparison;
    // the caller has to sort the actual tree as well.
    std::sort(expected.begin(), expected.end());
    return expected;
  }

  fs::path set;
  // Both are keyed by the name of the top folder and leave out the sets. The constructor fills
  // them, and they are the two states each result is measured against.
  std::map<std::string, Tree> backedUp, before;
  FolderConfirmation confirmation;
};

TEST(RestoreFolder, ThePickedFoldersComeBackWholeAndEverythingElseKeepsItsChanges) {
  struct Case {
    std::vector<std::wstring> picks;
    std::vector<std::string> folders;
  };
  const Case cases[] = {
      {{L"Acc1\\Inbox"}, {"Acc1/Inbox"}},
      {{L"Acc2\\Leer"}, {"Acc2/Leer"}},
      {{L"Acc2\\" + Utf8ToWide(kDrafts), L"Acc2\\" + Utf8ToWide(kIncoming)},
       {"Acc2/" + kDrafts, "Acc2/" + kIncoming}},
      {{L"Acc1"}, {"Acc1"}},
      // A parent picked with folders inside it is restored once, whole.
      {{L"Acc1\\Inbox", L"Acc1", L"Acc1\\Inbox\\sub"}, {"Acc1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.picks[0]));
    // A new scene for each case, since a restore changes the folders the next one would start
    // from.
    FolderScene scene;
    scene.confirmation.folders = c.picks;
    const RestoreReport report = scene.Run(scene.disk);
    EXPECT_EQ(report.outcome, history::RunOutcome::Completed) << WideToUtf8(report.reason);
    EXPECT_EQ(scene.windows.mailClosed, 1);
    auto now = scene.Snapshot();
    auto expectedMail = scene.Expected(c.folders);
    auto actualMail = now.at("mail");
    std::sort(actualMail.begin(), actualMail.end());
    EXPECT_EQ(actualMail, expectedMail);
    // With the mail checked, the rest must equal `before`: prog keeps "program today" although the
    // set holds that archive too. A working folder left beside the mail folder would show up here
    // as an extra name.
    now.erase("mail");
    auto others = scene.before;
    others.erase("mail");
    EXPECT_EQ(now, others);
  }
}

TEST(RestoreFolder, TheTreeIsReadFromTheSetsMailArchive) {
  FolderScene scene;
  scene.confirmation.folders = {L"Acc1\\Inbox"};
  scene.Run(scene.disk);
  ASSERT_TRUE(scene.confirmation.tree);
  const MailFolderNode* acc2 = Child(*scene.confirmation.tree, L"Acc2");
  ASSERT_TRUE(acc2);
  EXPECT_TRUE(Child(acc2->children, Utf8ToWide(kDrafts)));
  EXPECT_TRUE(Child(acc2->children, Utf8ToWide(kIncoming)));
  const MailFolderNode* acc1 = Child(*scene.confirmation.tree, L"Acc1");
  ASSERT_TRUE(acc1);
  const MailFolderNode* inbox = Child(acc1->children, L"Inbox");
  ASSERT_TRUE(inbox);
  // The 3 is sub/old.tbb, so 19 + 3 = 22. The folder on disk now holds 11 + 5 = 16 bytes, so a
  // tree read from there would fail this.
  EXPECT_EQ(inbox->bytes, std::string("inbox at the backup").size() + 3);
}

TEST(RestoreFolder, HostilePicksChangeNothingOutsideTheMailFolder) {
  FolderScene scene;
  scene.confirmation.folders = {L"..\\user", L"..", L"C:\\Windows", L"\\root", L"Acc1\\..\\..\\prog"};
  scene.Run(scene.disk);
  // The snapshot includes the mail folder. When every pick is dropped, the empty list must not be
  // taken as a wish to restore all the mail.
  EXPECT_EQ(scene.Snapshot(), scene.before);
}

// A disk whose `failAt`-th change (counting from 1) fails, and every change after it works.
class FailingDisk : public FileSystemDisk {
 public:
  FailingDisk() : FileSystemDisk(brv::test::LocalFiles()) {}
  int failAt = 0;
  int changes = 0;
  // Counts attempts, failed ones included. Only the one equal to `failAt` fails, and with 0 none
  // does, because the count is already 1 at the first comparison.
  bool Works() { return ++changes != failAt; }
  // `Works` comes first, so a failing change is counted but never reaches the disk.
  bool CreateFreshFolder(const std::wstring& f) override { return Works() && FileSystemDisk::CreateFreshFolder(f); }
  bool EnsureFolder(const std::wstring& f) override { return Works() && FileSystemDisk::EnsureFolder(f); }
  bool Rename(const std::wstring& a, const std::wstring& b) override { return Works() && FileSystemDisk::Rename(a, b); }
  bool TakeAccessOfPlace(const std::wstring& p, const std::wstring& like) override {
    return Works() && FileSystemDisk::TakeAccessOfPlace(p, like);
  }
  // Not counted as a change, so no round of the test fails here. The folder is deleted for good,
  // which keeps the real recycle bin out of the tests.
  bool MoveToRecycleBin(const std::wstring& f) override {
    FileSystemDisk::DeleteFolder(f);
    return true;
  }
};

TEST(RestoreFolder, AFailureAtEveryStepPutsEverythingBack) {
  const std::vector<std::wstring> picks = {L"Acc1\\Inbox", L"Acc2\\" + Utf8ToWide(kDrafts)};
  int total = 0;
  std::map<std::string, RestoreScene::Tree> restored;
  {
    // A first run without failures gives the number of changes to try and the state a completed
    // restore must reach.
    FolderScene scene;
    scene.confirmation.folders = picks;
    FailingDisk counting;
    scene.Run(counting);
    total = counting.changes;
    restored = scene.Snapshot();
  }
  ASSERT_GT(total, 6);
  // If the restore changed nothing, both comparisons in the loop would hold without proving
  // anything.
  ASSERT_NE(restored, FolderScene().before);
  int failed = 0;
  for (int failAt = 1; failAt <= total; ++failAt) {
    SCOPED_TRACE("failing change " + std::to_string(failAt));
    FolderScene scene;
    scene.confirmation.folders = picks;
    FailingDisk failing;
    // Only this one change fails, so the moves that put the folders back meet a working disk.
    failing.failAt = failAt;
    const RestoreReport report = scene.Run(failing);
    // Making a folder that is there already may fail without harm; then the restore ends.
    if (report.outcome == history::RunOutcome::Completed) {
      // Ending as completed is accepted only with the full result, not with a half-restored
      // folder.
      EXPECT_EQ(scene.Snapshot(), restored);
      continue;
    }
    EXPECT_EQ(report.outcome, history::RunOutcome::Failed);
    ASSERT_FALSE(scene.messages.shown.empty());
    EXPECT_EQ(scene.Snapshot(), scene.before);
    ++failed;
  }
  // Every move of the two swaps and every staging folder can fail.
  EXPECT_GE(failed, 6);
}

}  // namespace
