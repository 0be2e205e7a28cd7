#include <gtest/gtest.h>

#include <random>

#include "restore_fixture.hpp"

using namespace brv;
using namespace brv::catalogue;
using namespace brv::catalogue::test;

namespace {

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& part) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::wstring& t) { return t.find(part) != std::wstring::npos; });
}

#ifndef _WIN32
std::string Noise(size_t size) {
  std::mt19937 random(7);
  std::string text(size, '\0');
  for (char& c : text) c = static_cast<char>(random());
  return text;
}
#endif

}  // namespace

class Restore : public ::testing::Test, public RestoreScene {};

TEST_F(Restore, PutsAllThreeFoldersBackAndOffersTheRegistry) {
  const Tree mail = TreeOf("mail"), prog = TreeOf("prog");
  const fs::path set = MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}, {"Variable_Data.zip", "user"}});
  // What happened since the backup.
  brv::test::Put(Path("mail/Inbox/messages.tbb"), "newer mail");
  brv::test::Put(Path("mail/later.tbb"), "later");
  fs::remove(Path("prog/lang/de.txt"));
  brv::test::Put(Path("user/plugin.ini"), "changed");
  fs::permissions(Path("user/plugin.ini"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  brv::test::Put(Path("user/keep.txt"), "not in the archive");

  RunRestore(set);

  EXPECT_EQ(TreeOf("mail"), mail) << "files not in the archive are gone";
  EXPECT_EQ(TreeOf("prog"), prog);
  EXPECT_EQ(brv::test::Get(Path("user/plugin.ini")), "old-ini") << "read-only files are replaced";
  EXPECT_EQ(brv::test::Get(Path("user/keep.txt")), "not in the archive");
  EXPECT_EQ(brv::test::Get(Path("user/data/list.txt")), "list");
  EXPECT_EQ(chooser.statusLine, L"Verzeichnis w\u00e4hlen in dem das Backup gespeichert ist!");
  EXPECT_EQ(chooser.folder, set.wstring() + L"\\");
  ASSERT_GE(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown.front(), L"Sollte \"The Bat!\" noch gestartet sein, so wird es jetzt geschlossen!");
  EXPECT_EQ(windows.mailClosed, 1);
  ASSERT_EQ(messages.asked.size(), 2u) << "the confirmation, then the registry";
  EXPECT_EQ(messages.asked[1], L"The Bat! Registrydaten in die Registry eintragen?");
  EXPECT_EQ(windows.imported, std::vector<std::string>{kGoodExport});
  EXPECT_EQ(windows.steps,
            (std::vector<std::wstring>{L"Teil 1 von 3: Mail-Verzeichnis", L"Teil 2 von 3: Programmverzeichnis",
                                       L"Teil 3 von 3: Frei w\u00e4hlbares Verzeichnis", L""}));
  EXPECT_EQ(messages.shown.back().rfind(L"Backup wiederhergestellt.", 0), 0u);
  EXPECT_EQ(windows.hidden, 1);
  EXPECT_EQ(disk.recycled, (std::vector<std::wstring>{W("mail") + L".brv-previous", W("prog") + L".brv-previous",
                                                       W("user") + L".brv-previous"}));
  EXPECT_EQ(messages.shown.back(), L"Backup wiederhergestellt.");
  EXPECT_FALSE(fs::exists(Path("mail.brv-restore")));
  EXPECT_FALSE(fs::exists(Path("user.brv-restore")));
}

TEST_F(Restore, NoToTheRegistryQuestionImportsNothingAndStillEndsRestored) {
  const fs::path set = MakeSet({{"Variable_Data.zip", "user"}});
  messages.answers = {true, false};  // Yes to the confirmation, No to the registry
  RunRestore(set);
  EXPECT_TRUE(windows.imported.empty());
  EXPECT_EQ(messages.shown.back(), L"Backup wiederhergestellt.");
  EXPECT_EQ(windows.hidden, 1);
}

TEST_F(Restore, APreviousContentThatTheRecycleBinRefusesStaysAndIsNamed) {
  const fs::path set = MakeSet({{"TB_Mails.zip", "mail"}});
  brv::test::Put(Path("mail/later.tbb"), "later");
  disk.recycleBin = false;
  RunRestore(set);
  EXPECT_EQ(messages.shown.back(), L"Backup wiederhergestellt.\r\nDer vorherige Inhalt von " + W("mail") + L" liegt in " +
                                       W("mail") + L".brv-previous");
  EXPECT_EQ(brv::test::Get(Path("mail.brv-previous/later.tbb")), "later");
  EXPECT_FALSE(fs::exists(Path("mail/later.tbb")));
}

TEST_F(Restore, ATbzArchiveWinsOverTheZipOfTheSameSource) {
  MakeTree("other", {{"from-tbz.tbb", "tbz"}});
  const fs::path set = MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Mails.tbz", "other"}});
  RunRestore(set);
  EXPECT_EQ(TreeOf("mail"), TreeOf("other"));
}

TEST_F(Restore, AStepWhoseArchiveIsMissingIsSkippedAndNamed) {
  const fs::path set = MakeSet({{"TB_Mails.zip", "mail"}},
                               "[INFOS]\r\nTB_Mail_Dir=" + Utf8(W("mail")) + "\r\nTB_Prog_Dir=" + Utf8(W("prog")) +
                                   "\r\nTB_Reg=TheBat!.reg\r\n");
  brv::test::Put(Path("prog/TheBat.exe"), "current");
  const Tree prog = TreeOf("prog");
  RunRestore(set);
  EXPECT_EQ(TreeOf("prog"), prog);
  EXPECT_FALSE(fs::exists(set / "TB_Prog.zip")) << "no empty archive is made";
  EXPECT_TRUE(Contains(messages.shown, L"Nicht wiederhergestellt, da das Archiv fehlt: TB_Prog.zip (" + W("prog") + L")"));
  EXPECT_EQ(windows.hidden, 1);
}

TEST_F(Restore, AFolderWithoutDescriptionClosesTheListAndShowsNothing) {
  fs::create_directories(Path("sets/empty"));
  RunRestore(Path("sets/empty"));
  EXPECT_EQ(windows.toggled, 1);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(windows.mailClosed, 0);
}

TEST_F(Restore, NoSelectedRowOrACancelledDialogDoesNothing) {
  ZipRestoreArchives archives(archiver_, [] { return false; });
  RestoreSet(nullptr, RestoreServices{messages, chooser, disk, archives, windows, operations});
  EXPECT_EQ(chooser.shown, 0);
  ListRow row{L"", 0, W("sets"), L"x"};
  RestoreSet(&row, RestoreServices{messages, chooser, disk, archives, windows, operations});
  EXPECT_EQ(chooser.shown, 1);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(windows.toggled, 0);
}

// Every way a restore can fail before or during the swap leaves the present folders byte for
// byte as they were, and no staging folder behind.
TEST_F(Restore, FailuresLeaveEveryFolderAsItWas) {
  struct Case {
    const char* what;
    std::function<void(RestoreScene&, const fs::path& set)> arrange;
    const wchar_t* message;  // part of the last message shown
    bool mailClosed;         // whether it got as far as closing The Bat!
  };
  const Case cases[] = {
      {"damaged member in the second step",
       [](RestoreScene&, const fs::path& set) { DamageMember(set / "TB_Prog.zip", L"TheBat.exe"); },
       L"TB_Prog.zip (", false},
      {"archive that is no archive",
       [](RestoreScene&, const fs::path& set) { brv::test::Put(set / "TB_Prog.zip", std::string(3000, 'g')); },
       L"TB_Prog.zip", false},
      {"archive of zeros",
       [](RestoreScene&, const fs::path& set) { brv::test::Put(set / "TB_Mails.zip", std::string(70000, '\0')); },
       L"TB_Mails.zip", false},
      {"name outside the target",
       [](RestoreScene&, const fs::path& set) {
         brv::test::Put(set / "Variable_Data.zip", zip::test::MakeRawZip({{"ok.txt", "a"}, {"../evil.txt", "b"}}));
       },
       L"enth\u00e4lt den unzul\u00e4ssigen Namen \"../evil.txt\"", false},
      {"no room on the target's volume",
       [](RestoreScene& f, const fs::path&) {
         f.disk.space = VolumeSpace{L"v", 4096};
       },
       L"Auf dem Ziellaufwerk fehlt Platz", false},
      {"cancel in the middle of the first archive",
       [](RestoreScene& f, const fs::path&) {
         auto& self = f;
         self.archiver_.OnFileProgress = [&self](zip::TZipArchiver*, const std::wstring& file, double,
                                                 zip::TZipProcessOperation operation, zip::TZipProgressPhase,
                                                 bool& cancel) {
           if (operation == zip::TZipProcessOperation::poExtract && file.find(L"messages") != std::wstring::npos)
             cancel = self.cancelRequested = true;
         };
       },
       L"Vorgang abgebrochen", true},
      {"cancel while the archives are tested",
       [](RestoreScene& f, const fs::path&) {
         auto& self = f;
         self.archiver_.OnFileProgress = [&self](zip::TZipArchiver*, const std::wstring&, double,
                                                 zip::TZipProcessOperation, zip::TZipProgressPhase, bool& cancel) {
           cancel = self.cancelRequested = true;
         };
       },
       L"Vorgang abgebrochen", false},
      {"the swap of the second folder fails",
       [](RestoreScene& f, const fs::path&) { f.disk.failFrom = 3, f.disk.failUntil = 3; },
       L"Der vorherige Stand wurde wiederhergestellt.", true},
      {"a file of the user-defined folder cannot be moved",
       [](RestoreScene& f, const fs::path&) {
         f.disk.refuse = [](const std::wstring& from) {
           return from.size() >= 10 && from.compare(from.size() - 10, 10, L"plugin.ini") == 0 &&
                  from.find(L".brv-restore") == std::wstring::npos;
         };
       },
       L"Der vorherige Stand wurde wiederhergestellt.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreScene f;
    const fs::path set =
        f.MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}, {"Variable_Data.zip", "user"}});
    brv::test::Put(f.Path("mail/later.tbb"), "after the backup");
    brv::test::Put(f.Path("user/plugin.ini"), "changed");
    c.arrange(f, set);
    const auto before = f.Snapshot();

    f.RunRestore(set);

    EXPECT_EQ(f.Snapshot(), before);
    ASSERT_FALSE(f.messages.shown.empty());
    EXPECT_NE(f.messages.shown.back().find(c.message), std::wstring::npos) << WideToUtf8(f.messages.shown.back());
    EXPECT_EQ(f.windows.mailClosed, c.mailClosed ? 1 : 0);
    EXPECT_EQ(f.messages.asked.size(), 1u) << "the confirmation, and no registry question";
    EXPECT_TRUE(f.windows.imported.empty());
    EXPECT_EQ(f.windows.hidden, 0) << "the list stays open";
  }
}

TEST_F(Restore, ASwapThatCannotBePutBackNamesWhereThePreviousContentIs) {
  const Tree mail = TreeOf("mail"), prog = TreeOf("prog");
  const fs::path set = MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}});
  disk.failFrom = 3;  // the program folder's swap and every rename after it
  RunRestore(set);
  const std::wstring& last = messages.shown.back();
  EXPECT_NE(last.find(L"lie\u00df sich nicht vollst\u00e4ndig zur\u00fccklegen"), std::wstring::npos);
  EXPECT_NE(last.find(L"Der vorherige Inhalt von " + W("mail") + L" liegt in " + W("mail") + L".brv-previous"),
            std::wstring::npos)
      << WideToUtf8(last);
  EXPECT_EQ(TreeOf("mail.brv-previous"), mail) << "nothing is lost";
  EXPECT_EQ(TreeOf("prog"), prog);
}

TEST_F(Restore, AUserFolderInsideTheProgramFolderIsStagedBesideIt) {
  const Tree prog = TreeOf("prog");
  const fs::path set = MakeSet({{"TB_Prog.zip", "prog"}, {"Variable_Data.zip", "prog/lang"}},
                               "[INFOS]\r\nTB_Prog_Dir=" + Utf8(W("prog")) + "\r\nVariable_Dir=" +
                                   Utf8(Path("prog/lang").wstring()) + "\\\r\nTB_Reg=TheBat!.reg\r\n");
  brv::test::Put(Path("prog/lang/de.txt"), "changed");
  RunRestore(set);
  EXPECT_EQ(TreeOf("prog"), prog) << WideToUtf8(messages.shown.back());
  EXPECT_EQ(windows.hidden, 1);
}

TEST_F(Restore, ATargetThatIsADriveRootIsRefused) {
  const fs::path set = MakeSet({{"TB_Mails.zip", "mail"}}, "[INFOS]\r\nTB_Mail_Dir=C:\\\r\nTB_Reg=TheBat!.reg\r\n");
  RunRestore(set);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].find(L"ABGELEHNT: TB_Mails.zip (C:\\): ein ganzes Laufwerk"), std::wstring::npos);
  EXPECT_TRUE(messages.asked.empty());
  EXPECT_EQ(windows.mailClosed, 0);
}

#ifndef _WIN32
// A real full disk: a small tmpfs as the target's volume. Needs the right to mount.
TEST_F(Restore, AFullDiskLeavesTheFoldersAsTheyWere) {
  const fs::path small = Path("small");
  fs::create_directories(small);
  if (std::system(("mount -t tmpfs -o size=512k tmpfs '" + small.string() + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "mounting a tmpfs is refused here";
  struct Unmount {
    fs::path at;
    ~Unmount() { std::system(("umount '" + at.string() + "'").c_str()); }
  } unmount{small};
  MakeTree("big", {{"noise.bin", Noise(400 * 1024)}, {"more.bin", Noise(300 * 1024)}});
  MakeTree("small/mail", {{"current.tbb", "current mail"}});
  const fs::path set = MakeSet({{"TB_Mails.zip", "big"}}, "[INFOS]\r\nTB_Mail_Dir=" + Utf8(small.wstring()) +
                                                              "\\mail\r\nTB_Reg=TheBat!.reg\r\n");
  const Tree before = zip::test::TreeOf(small);

  RunRestore(set);  // the check sees the room is lacking
  EXPECT_NE(messages.shown.back().find(L"Auf dem Ziellaufwerk fehlt Platz"), std::wstring::npos);
  EXPECT_EQ(zip::test::TreeOf(small), before);

  disk.space = VolumeSpace{L"v", 1ull << 40};  // a volume that claimed more room than it has
  messages.shown.clear();
  RunRestore(set);
  EXPECT_NE(messages.shown.back().find(L"Disk full!"), std::wstring::npos) << WideToUtf8(messages.shown.back());
  EXPECT_EQ(zip::test::TreeOf(small), before);
}
#endif
