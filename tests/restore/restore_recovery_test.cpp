// A restore killed at every one of its steps, and the start after it: the journal it left leads
// to one question, and either answer ends with every folder as it was before the restore or as
// the finished restore leaves it, with nothing left over and nothing of the user's lost.
#include <gtest/gtest.h>

#include <fstream>

#include "restore/restore_pending.hpp"
#include "restore/restore_recovery.hpp"
#include "restore_fixture.hpp"

using namespace brv;
using namespace brv::catalogue;
using namespace brv::catalogue::test;

namespace {

struct Killed {};

// The disk of a process that dies at its `killAt`-th change (counting from 1): that change and
// every later one never happen. Changes are counted and named for the table.
class KillingDisk : public FileSystemDisk {
 public:
  KillingDisk() : FileSystemDisk(brv::test::LocalFiles()) {}
  int killAt = 0;  // 0: never
  int changes = 0;
  bool dead = false;
  std::vector<std::string> names;

  // False when the change must not happen; throws at the moment of death.
  bool Change(const char* name) {
    if (dead) return false;
    ++changes;
    names.push_back(name);
    if (changes == killAt) {
      dead = true;
      throw Killed{};
    }
    return true;
  }
  bool CreateFreshFolder(const std::wstring& f) override { return Change("create") && FileSystemDisk::CreateFreshFolder(f); }
  bool EnsureFolder(const std::wstring& f) override { return Change("ensure") && FileSystemDisk::EnsureFolder(f); }
  bool Rename(const std::wstring& a, const std::wstring& b) override { return Change("rename") && FileSystemDisk::Rename(a, b); }
  bool RemoveEmptyFolder(const std::wstring& f) override { return Change("rmdir") && FileSystemDisk::RemoveEmptyFolder(f); }
  void DeleteFolder(const std::wstring& f) override {
    if (Change("delete")) FileSystemDisk::DeleteFolder(f);
  }
  bool TakeAccessOfPlace(const std::wstring& p, const std::wstring& like) override {
    return Change("access") && FileSystemDisk::TakeAccessOfPlace(p, like);
  }
  // The bin of this machine empties itself at once.
  bool MoveToRecycleBin(const std::wstring& f) override {
    if (!Change("recycle")) return false;
    FileSystemDisk::DeleteFolder(f);
    return true;
  }
};

// The journal file of the same process: it dies with the disk.
class KillingJournal : public JournalStore {
 public:
  KillingJournal(KillingDisk& disk, std::wstring path) : disk_(disk), file_(brv::test::LocalFiles(), std::move(path)) {}
  bool Write(const RestoreJournal& journal) override { return disk_.Change("journal") && file_.Write(journal); }
  std::optional<std::string> Read() override { return file_.Read(); }
  void Remove() override {
    if (disk_.Change("unjournal")) file_.Remove();
  }

 private:
  KillingDisk& disk_;
  FileJournalStore file_;
};

// Three folders as the user has them now, a set made before the changes, and a restore of it.
class Killable : public RestoreScene {
 public:
  Killable() {
    set = MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}, {"Variable_Data.zip", "user"}});
    brv::test::Put(Path("mail/later.tbb"), "later mail");
    brv::test::Put(Path("prog/lang/de.txt"), "newer");
    brv::test::Put(Path("user/plugin.ini"), "changed");
    brv::test::Put(Path("user/keep.txt"), "not in the archive");
    before = Snapshot();
  }
  std::wstring JournalPath() const { return W("brv_restore.dat"); }
  // Runs the restore on `killing` until it dies or ends; true when it died.
  bool RunUntilKilled(KillingDisk& killing) {
    KillingJournal journal(killing, JournalPath());
    chooser.choices = {FolderChooser::Choice{set.wstring(), set.filename().wstring()}};
    ZipRestoreArchives archives(archiver_, [] { return false; });
    ListRow row{L"14.12.2025 10:48:05", 0, set.wstring() + L"\\", L"14_12_2025#10_48_05"};
    try {
      RestoreSet(&row, RestoreServices{messages, chooser, killing, archives, windows, {}, &journal, confirmation});
    } catch (const Killed&) {
      return true;
    }
    return false;
  }
  // The next start, answering the question with `keep`.
  void Restart(bool keep) {
    FakeMessages next;
    next.answers = {keep};
    FileJournalStore journal(brv::test::LocalFiles(), JournalPath());
    RecoverInterruptedRestore(journal, disk, next);
    startMessages = next;
  }

  fs::path set;
  std::map<std::string, Tree> before;
  FakeMessages startMessages;
  RestoreConfirmation* confirmation = nullptr;  // none: every part, the whole mail folder
};

// Only the mail's folder "Inbox" is restored; it has changed since the set, and so has the
// rest of the mail folder.
class InboxOnly : public RestoreConfirmation {
 public:
  std::optional<PartsChoice> ChooseParts(const Describe&, const std::vector<RestorePart>&) override {
    return PartsChoice{{RestorePart::Mail}, false, {L"Inbox"}};
  }
  void OpenFolder(const std::wstring&) override {}
};

class KillableInbox : public Killable {
 public:
  KillableInbox() {
    brv::test::Put(Path("mail/Inbox/later-in-inbox.tbb"), "later in the inbox");
    before = Snapshot();
    confirmation = &inbox;
  }
  InboxOnly inbox;
};

std::map<std::string, RestoreScene::Tree> RestoredState() {
  Killable scene;
  KillingDisk disk;
  EXPECT_FALSE(scene.RunUntilKilled(disk));
  return scene.Snapshot();
}

}  // namespace

TEST(RestoreRecovery, AKillAtEveryStepEndsWithTheChosenStateAndNothingLeftOver) {
  const auto restored = RestoredState();
  // The changes of a restore that runs to its end, named in order.
  std::vector<std::string> steps;
  {
    Killable scene;
    KillingDisk disk;
    scene.RunUntilKilled(disk);
    steps = disk.names;
  }
  ASSERT_GT(steps.size(), 10u);
  const size_t firstRecycle = std::find(steps.begin(), steps.end(), "recycle") - steps.begin();
  const size_t firstJournal = std::find(steps.begin(), steps.end(), "journal") - steps.begin();
  for (int killAt = 1; killAt <= static_cast<int>(steps.size()); ++killAt) {
    for (const bool keep : {false, true}) {
      SCOPED_TRACE("killed at change " + std::to_string(killAt) + " (" + steps[killAt - 1] + "), answer " +
                   (keep ? "keep the restored content" : "put the previous content back"));
      Killable scene;
      KillingDisk disk;
      disk.killAt = killAt;
      ASSERT_TRUE(scene.RunUntilKilled(disk));
      const bool journalLeft = fs::exists(scene.Path("brv_restore.dat"));

      scene.Restart(keep);

      EXPECT_FALSE(fs::exists(scene.Path("brv_restore.dat")));
      const auto now = scene.Snapshot();
      if (!journalLeft) {
        // Killed before the journal was first written: nothing had changed yet.
        EXPECT_LE(static_cast<size_t>(killAt), firstJournal + 1);
        EXPECT_EQ(now, scene.before);
        EXPECT_TRUE(scene.startMessages.shown.empty());
        continue;
      }
      ASSERT_EQ(scene.startMessages.shown.size(), 1u);
      const bool swapping = !scene.startMessages.asked.empty();
      if (keep && swapping) {
        EXPECT_EQ(now, restored);
      } else if (static_cast<size_t>(killAt) <= firstRecycle + 1) {
        EXPECT_EQ(now, scene.before);
      } else {
        // Some previous content is in the recycle bin already; that folder keeps its restored
        // content and the message says where the previous one went.
        for (const auto& [name, tree] : now)
          EXPECT_TRUE(tree == scene.before.at(name) || tree == restored.at(name)) << name;
        EXPECT_EQ(now.size(), scene.before.size());
        EXPECT_NE(scene.startMessages.shown[0].find(L"Papierkorb"), std::wstring::npos);
      }
    }
  }
}

TEST(RestoreRecovery, AKillAtEveryStepOfAFolderRestoreEndsWithTheChosenState) {
  std::map<std::string, RestoreScene::Tree> restored;
  std::vector<std::string> steps;
  {
    KillableInbox scene;
    KillingDisk disk;
    EXPECT_FALSE(scene.RunUntilKilled(disk));
    restored = scene.Snapshot();
    steps = disk.names;
    // The folder came back whole, and the mail folder's file from after the set stayed.
    EXPECT_FALSE(fs::exists(scene.Path("mail/Inbox/later-in-inbox.tbb")));
    EXPECT_TRUE(fs::exists(scene.Path("mail/later.tbb")));
    EXPECT_EQ(restored.at("prog"), scene.before.at("prog"));
  }
  ASSERT_GT(steps.size(), 5u);
  for (int killAt = 1; killAt <= static_cast<int>(steps.size()); ++killAt) {
    for (const bool keep : {false, true}) {
      SCOPED_TRACE("killed at change " + std::to_string(killAt) + " (" + steps[killAt - 1] + "), keep " +
                   std::to_string(keep));
      KillableInbox scene;
      KillingDisk disk;
      disk.killAt = killAt;
      ASSERT_TRUE(scene.RunUntilKilled(disk));
      scene.Restart(keep);
      EXPECT_FALSE(fs::exists(scene.Path("brv_restore.dat")));
      const auto now = scene.Snapshot();
      // Either answer leaves the mail folder as it was or with the inbox restored, and no staging
      // or previous folder beside the inbox.
      EXPECT_TRUE(now == scene.before || now == restored);
    }
  }
}

TEST(RestoreRecovery, TheQuestionNamesTheFoldersAndComesOnce) {
  Killable scene;
  KillingDisk disk;
  disk.killAt = 0;
  // Dies right after the first swap's rename: the mail folder is missing.
  std::vector<std::string> names;
  {
    Killable full;
    KillingDisk counting;
    full.RunUntilKilled(counting);
    names = counting.names;
  }
  disk.killAt = static_cast<int>(std::find(names.begin(), names.end(), "rename") - names.begin()) + 2;
  ASSERT_TRUE(scene.RunUntilKilled(disk));
  ASSERT_FALSE(fs::exists(scene.Path("mail")));

  scene.Restart(false);

  ASSERT_EQ(scene.startMessages.asked.size(), 1u);
  const std::wstring& question = scene.startMessages.asked[0];
  EXPECT_NE(question.find(L"Ja: den wiederhergestellten Inhalt behalten"), std::wstring::npos);
  for (const char* folder : {"mail", "prog", "user"})
    EXPECT_NE(question.find(scene.W(folder) + L"\r\n"), std::wstring::npos) << folder;
  EXPECT_EQ(scene.startMessages.shown, std::vector<std::wstring>{L"Der vorherige Inhalt wurde zur\u00fcckgelegt."});
  EXPECT_EQ(scene.Snapshot(), scene.before);
}

// Killed right after the first swap's rename: the mail folder is missing, its content beside it.
void CutShortInTheSwap(Killable& scene) {
  std::vector<std::string> names;
  {
    Killable full;
    KillingDisk counting;
    full.RunUntilKilled(counting);
    names = counting.names;
  }
  KillingDisk disk;
  disk.killAt = static_cast<int>(std::find(names.begin(), names.end(), "rename") - names.begin()) + 2;
  ASSERT_TRUE(scene.RunUntilKilled(disk));
  ASSERT_FALSE(fs::exists(scene.Path("mail")));
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(RestoreRecovery, WhereNobodyAnswersEveryOperationIsRefusedAndTheJournalStaysAsItWas) {
  Killable scene;
  CutShortInTheSwap(scene);
  const auto cut = scene.Snapshot();
  const std::string journalText = Bytes(scene.Path("brv_restore.dat"));
  FileJournalStore journal(brv::test::LocalFiles(), scene.JournalPath());
  FakeMessages console;
  PendingRestoreGate gate(journal, scene.disk, console, PendingRestorePolicy::Refuse, kSettleOnConsole);

  const std::optional<std::wstring> refusal = gate.Refusal();
  ASSERT_TRUE(refusal);
  for (const char* folder : {"mail", "prog", "user"})
    EXPECT_NE(refusal->find(scene.W(folder) + L"\r\n"), std::wstring::npos) << folder;
  EXPECT_NE(refusal->find(scene.W("mail.brv-previous")), std::wstring::npos);
  EXPECT_NE(refusal->find(L"brimvault recover keep"), std::wstring::npos);
  EXPECT_EQ(console.shown, std::vector<std::wstring>{*refusal});
  EXPECT_TRUE(console.asked.empty());

  // A new restore behind the gate, and one without it: neither writes over the journal.
  scene.chooser.choices = {FolderChooser::Choice{scene.set.wstring(), scene.set.filename().wstring()}};
  ZipRestoreArchives archives(scene.archiver_, [] { return false; });
  ListRow row{L"14.12.2025 10:48:05", 0, scene.set.wstring() + L"\\", L"14_12_2025#10_48_05"};
  EXPECT_FALSE(RestoreSet(&row, RestoreServices{console, scene.chooser, scene.disk, archives, scene.windows, {},
                                                &journal, nullptr, &gate})
                   .ran);
  FakeMessages ungated;
  EXPECT_FALSE(
      RestoreSet(&row, RestoreServices{ungated, scene.chooser, scene.disk, archives, scene.windows, {}, &journal}).ran);
  ASSERT_EQ(ungated.shown.size(), 1u);
  EXPECT_NE(ungated.shown[0].find(L"noch nicht abgeschlossen"), std::wstring::npos);
  EXPECT_EQ(Bytes(scene.Path("brv_restore.dat")), journalText);
  EXPECT_EQ(scene.Snapshot(), cut);
}

TEST(RestoreRecovery, CutShortWhileUnpackingItIsUndoneAtEveryDoorWithoutAQuestion) {
  std::vector<std::string> names;
  {
    Killable full;
    KillingDisk counting;
    full.RunUntilKilled(counting);
    names = counting.names;
  }
  // Killed at the change after the journal's first write: unpacking, nothing swapped yet.
  const int killAt = static_cast<int>(std::find(names.begin(), names.end(), "journal") - names.begin()) + 2;
  for (const PendingRestorePolicy policy : {PendingRestorePolicy::Refuse, PendingRestorePolicy::Ask}) {
    Killable scene;
    KillingDisk disk;
    disk.killAt = killAt;
    ASSERT_TRUE(scene.RunUntilKilled(disk));
    ASSERT_TRUE(fs::exists(scene.Path("brv_restore.dat")));
    FileJournalStore journal(brv::test::LocalFiles(), scene.JournalPath());
    FakeMessages messages;
    PendingRestoreGate gate(journal, scene.disk, messages, policy, kSettleOnConsole);
    EXPECT_FALSE(gate.Refusal());
    EXPECT_TRUE(messages.asked.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].find(L"beim Auspacken unterbrochen"), std::wstring::npos);
    EXPECT_FALSE(fs::exists(scene.Path("brv_restore.dat")));
    EXPECT_EQ(scene.Snapshot(), scene.before);
  }
}

TEST(RestoreRecovery, EachChoiceSettlesItAndLetsTheOperationGoOn) {
  struct Row {
    const char* what;
    PendingRestorePolicy policy;
    RecoveryChoice choice;  // for the console's recover; Ask for the gate
    bool keep;              // what the end state is
  };
  const Row rows[] = {
      {"recover keep", PendingRestorePolicy::Refuse, RecoveryChoice::KeepRestored, true},
      {"recover undo", PendingRestorePolicy::Refuse, RecoveryChoice::PutBack, false},
      {"the window, answered Yes", PendingRestorePolicy::Ask, RecoveryChoice::Ask, true},
      {"the window, answered No", PendingRestorePolicy::Ask, RecoveryChoice::Ask, false},
  };
  const auto restored = RestoredState();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Killable scene;
    CutShortInTheSwap(scene);
    FileJournalStore journal(brv::test::LocalFiles(), scene.JournalPath());
    FakeMessages messages;
    messages.answers = {row.keep};
    if (row.choice == RecoveryChoice::Ask) {
      PendingRestoreGate gate(journal, scene.disk, messages, row.policy, kSettleInWindow);
      EXPECT_FALSE(gate.Refusal());
      EXPECT_EQ(messages.asked.size(), 1u);
    } else {
      EXPECT_TRUE(SettleInterruptedRestore(journal, scene.disk, messages, row.choice));
      EXPECT_TRUE(messages.asked.empty());
    }
    EXPECT_FALSE(fs::exists(scene.Path("brv_restore.dat")));
    EXPECT_EQ(scene.Snapshot(), row.keep ? restored : scene.before);
    // Settled, the gate lets the next operation through without a word.
    FakeMessages next;
    PendingRestoreGate after(journal, scene.disk, next, PendingRestorePolicy::Refuse, kSettleOnConsole);
    EXPECT_FALSE(after.Refusal());
    EXPECT_TRUE(next.shown.empty());
  }
}

TEST(RestoreRecovery, NoJournalNoMessage) {
  Killable scene;
  scene.Restart(true);
  EXPECT_TRUE(scene.startMessages.shown.empty());
  EXPECT_TRUE(scene.startMessages.asked.empty());
  EXPECT_EQ(scene.Snapshot(), scene.before);
}

TEST(RestoreJournalText, ReadsBackWhatItWrote) {
  RestoreJournal journal;
  journal.phase = RestoreJournal::Phase::Swapping;
  JournalStep replaced{L"C:\\Mail", L"C:\\Mail.brv-restore", L"C:\\Mail.brv-previous-2", true, true, true, {}};
  JournalStep merged{L"D:\\Pl\u00fcgin", L"D:\\Pl\u00fcgin.brv-restore-1", L"D:\\Pl\u00fcgin.brv-previous", false, true,
                     true, {L"a.ini", L"sub\\b.dat", L" leading blank.txt", L"'quoted'", L"sub\\trailing. "}};
  JournalStep inner{L"C:\\Prog\\lang", L"C:\\Prog.brv-restore-1", L"", true, false, false, {}};
  journal.steps = {replaced, merged, inner};
  const std::optional<RestoreJournal> read = ParseJournal(FormatJournal(journal));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->phase, RestoreJournal::Phase::Swapping);
  ASSERT_EQ(read->steps.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read->steps[i].target, journal.steps[i].target);
    EXPECT_EQ(read->steps[i].staging, journal.steps[i].staging);
    EXPECT_EQ(read->steps[i].previous, journal.steps[i].previous);
    EXPECT_EQ(read->steps[i].replaces, journal.steps[i].replaces);
    EXPECT_EQ(read->steps[i].targetExisted, journal.steps[i].targetExisted);
    EXPECT_EQ(read->steps[i].prepared, journal.steps[i].prepared);
    EXPECT_EQ(read->steps[i].moves, journal.steps[i].moves);
  }
}

// A merge of a large user folder: every name comes back, in order, from a journal of that size.
TEST(RestoreJournalText, ReadsBackAMergeOfManyNames) {
  RestoreJournal journal;
  JournalStep merged{L"D:\\Plugin", L"D:\\Plugin.brv-restore", L"D:\\Plugin.brv-previous", false, true, true, {}};
  for (int i = 0; i < 100000; ++i) merged.moves.push_back(L"folder" + std::to_wstring(i % 97) + L"\\file" + std::to_wstring(i));
  journal.steps = {merged};
  const std::optional<RestoreJournal> read = ParseJournal(FormatJournal(journal));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->steps.size(), 1u);
  EXPECT_EQ(read->steps[0].moves, merged.moves);
}

// A journal is read by the elevated program at every start; one that someone else wrote must
// not make it move folders a restore never touches.
TEST(RestoreJournalText, RefusesJournalsThatNameOtherFolders) {
  struct Row {
    const char* what;
    std::string text;
  };
  const std::string head = "[RESTORE]\r\nPhase=swapping\r\nSteps=1\r\n[STEP1]\r\n";
  const std::string tail = "Replaces=1\r\nExisted=1\r\nPrepared=1\r\nMoves=0\r\n";
  const Row rows[] = {
      {"a relative target", head + "Target=Mail\r\nStaging=Mail.brv-restore\r\nPrevious=Mail.brv-previous\r\n" + tail},
      {"a drive root", head + "Target=C:\\\r\nStaging=C:\\.brv-restore\r\nPrevious=\r\n" + tail},
      {"staging elsewhere", head + "Target=C:\\Mail\r\nStaging=C:\\Evil\r\nPrevious=C:\\Mail.brv-previous\r\n" + tail},
      {"staging inside the target",
       head + "Target=C:\\Mail\r\nStaging=C:\\Mail\\x.brv-restore\r\nPrevious=C:\\Mail.brv-previous\r\n" + tail},
      {"previous content elsewhere",
       head + "Target=C:\\Windows\r\nStaging=C:\\Windows.brv-restore\r\nPrevious=C:\\Evil\r\n" + tail},
      {"a number that is not one",
       head + "Target=C:\\Mail\r\nStaging=C:\\Mail.brv-restore-x\r\nPrevious=C:\\Mail.brv-previous\r\n" + tail},
      {"a move out of the folder",
       head + "Target=C:\\Mail\r\nStaging=C:\\Mail.brv-restore\r\nPrevious=C:\\Mail.brv-previous\r\nReplaces=0\r\n"
              "Existed=1\r\nPrepared=1\r\nMoves=1\r\nMove1=..\\..\\Windows\r\n"},
      {"an absolute move",
       head + "Target=C:\\Mail\r\nStaging=C:\\Mail.brv-restore\r\nPrevious=C:\\Mail.brv-previous\r\nReplaces=0\r\n"
              "Existed=1\r\nPrepared=1\r\nMoves=1\r\nMove1=C:\\Windows\r\n"},
      {"a move that is missing",
       head + "Target=C:\\Mail\r\nStaging=C:\\Mail.brv-restore\r\nPrevious=C:\\Mail.brv-previous\r\nReplaces=0\r\n"
              "Existed=1\r\nPrepared=1\r\nMoves=2\r\nMove1=a.txt\r\n"},
      {"no steps", "[RESTORE]\r\nPhase=swapping\r\nSteps=0\r\n"},
      {"an unknown phase", "[RESTORE]\r\nPhase=later\r\nSteps=1\r\n[STEP1]\r\nTarget=C:\\Mail\r\nStaging=C:\\Mail.brv-restore\r\n" + tail},
      {"no journal at all", "\x01\x02 garbage"},
  };
  for (const Row& row : rows) EXPECT_FALSE(ParseJournal(row.text)) << row.what;
  // The same text with sound names is taken.
  EXPECT_TRUE(ParseJournal(head + "Target=C:\\Mail\r\nStaging=C:\\Mail.brv-restore-3\r\nPrevious=C:\\Mail.brv-previous\r\n" + tail));
}

TEST(RestoreRecovery, AnUnreadableJournalMovesNothingAndIsNamedOnce) {
  Killable scene;
  brv::test::Put(scene.Path("brv_restore.dat"),
                 "[RESTORE]\r\nPhase=swapping\r\nSteps=1\r\n[STEP1]\r\nTarget=" + RestoreScene::Utf8(scene.W("mail")) +
                     "\r\nStaging=" + RestoreScene::Utf8(scene.W("prog")) + "\r\nPrevious=\r\nReplaces=1\r\n");
  scene.Restart(true);
  EXPECT_EQ(scene.Snapshot()["mail"], scene.before["mail"]);
  EXPECT_EQ(scene.Snapshot()["prog"], scene.before["prog"]);
  ASSERT_EQ(scene.startMessages.shown.size(), 1u);
  EXPECT_NE(scene.startMessages.shown[0].find(L".brv-restore oder .brv-previous"), std::wstring::npos);
  EXPECT_TRUE(scene.startMessages.asked.empty());
}
