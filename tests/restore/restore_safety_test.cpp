// A set and its description are untrusted: what they name is checked, listed and confirmed
// before anything changes, and a damaged part stops the restore with every folder as it was.
#include <gtest/gtest.h>

#include "restore/restore_targets.hpp"
#include "restore_fixture.hpp"

using namespace brv;
using namespace brv::catalogue;
using namespace brv::catalogue::test;

namespace {

// The search is case-sensitive and accepts a match anywhere in the text, so callers can pin down
// the telling part of a message without repeating its full wording.
bool Has(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

// Runs one table of targets against a single set of protected folders. An empty result from
// RefusedTarget means the target is allowed; otherwise the result holds the reason shown to the
// user.
TEST(RefusedTarget, NamesWhyEachForbiddenFolderIsRefused) {
  ProtectedFolders folders;
  folders.windows = L"C:\\Windows";
  folders.programFiles = {L"C:\\Program Files", L"C:\\Program Files (x86)"};
  // Order matters here: the case C:\Users expects the reason to name the first entry, although the
  // second one matches exactly.
  folders.profiles = {L"C:\\Users\\Anna", L"C:\\Users"};
  // This folder ends in a separator and the next one does not. The expected reasons print both
  // without it, so the two spellings must count as the same folder.
  folders.programFolder = L"D:\\Tools\\Brimvault\\";
  folders.settingsFolder = L"D:\\Config";
  const std::wstring set = L"E:\\Sets\\14_12_2025#10_48_05\\";
  FakeMessages messages;
  struct Case {
    const wchar_t* target;
    const wchar_t* reason;  // part of the reason; null when the target is allowed
  };
  // Depth decides many of these cases. A folder below Program Files, a profile or the program's
  // own folder is allowed, while those folders themselves are refused, as are D:\Tools and
  // C:\Users, which hold one. The Windows folder is refused with what lies below it. Other
  // spellings must not slip past: lower case, forward slashes, and trailing dots or spaces, as in
  // "C:\Windows. \System32".
  const Case cases[] = {
      {L"C:\\Program Files\\The Bat!\\", nullptr},
      {L"C:\\Users\\Anna\\AppData\\Roaming\\The Bat!", nullptr},
      {L"\\\\nas\\mail\\The Bat!", nullptr},
      {L"D:\\Tools\\Brimvault\\plugins", nullptr},
      {L"E:\\Sets\\Other", nullptr},
      {L"The Bat!", L"kein vollst\u00e4ndiger Pfad"},
      {L"..\\Mail", L"kein vollst\u00e4ndiger Pfad"},
      {L"C:Mail", L"kein vollst\u00e4ndiger Pfad"},
      {L"\\Mail", L"kein vollst\u00e4ndiger Pfad"},
      {L"C:\\Mail\\..\\Windows", L"kein vollst\u00e4ndiger Pfad"},
      {L"\\\\?\\C:\\Windows", L"kein vollst\u00e4ndiger Pfad"},
      {L"C:\\", L"ein ganzes Laufwerk"},
      {L"\\\\nas\\mail\\", L"ein ganzes Laufwerk"},
      {L"C:\\Windows\\", L"ein Systemverzeichnis (C:\\Windows)"},
      {L"c:\\windows\\system32", L"ein Systemverzeichnis (C:\\Windows)"},
      {L"C:\\Windows. \\System32", L"ein Systemverzeichnis (C:\\Windows)"},
      {L"C:/Program Files", L"ein Systemverzeichnis (C:\\Program Files)"},
      {L"C:\\Program Files (x86)\\", L"ein Systemverzeichnis (C:\\Program Files (x86))"},
      {L"C:\\Users\\Anna", L"ein Systemverzeichnis (C:\\Users\\Anna)"},
      {L"C:\\Users", L"ein Systemverzeichnis (C:\\Users\\Anna)"},
      {L"D:\\Tools\\Brimvault", L"das Verzeichnis von Brimvault oder seiner Einstellungen (D:\\Tools\\Brimvault)"},
      {L"D:\\Tools", L"(D:\\Tools\\Brimvault)"},
      {L"D:\\Config\\", L"(D:\\Config)"},
      {L"E:\\Sets", L"enth\u00e4lt das Backup"},
      {L"E:\\Sets\\14_12_2025#10_48_05", L"enth\u00e4lt das Backup"},
      {L"E:\\Sets\\14_12_2025#10_48_05\\mail", L"enth\u00e4lt das Backup"},
  };
  for (const Case& c : cases) {
    const std::optional<std::wstring> refusal = RefusedTarget(c.target, set, folders, messages);
    if (!c.reason) {
      EXPECT_FALSE(refusal) << c.target << L": " << refusal.value_or(L"");
      continue;
    }
    // A fatal check, because the next line dereferences the optional. It ends the whole test, so
    // later rows do not run after a missing refusal.
    ASSERT_TRUE(refusal) << c.target;
    EXPECT_TRUE(Has(*refusal, c.reason)) << c.target << L": " << *refusal;
  }
}

// Has no tie to the test framework, so a table test can create a new scene for each row instead of
// sharing one set of folders.
class SafetyScene : public RestoreScene {
 public:
  // An empty argument leaves its key out altogether instead of writing an empty value.
  // Description("mail", "", "") gives the section line, TB_Mail_Dir=mail and the TB_Reg line,
  // which is written in each case.
  std::string Description(const std::string& mail, const std::string& prog, const std::string& user) {
    std::string keys = "[INFOS]\r\n";
    if (!mail.empty()) keys += "TB_Mail_Dir=" + mail + "\r\n";
    if (!prog.empty()) keys += "TB_Prog_Dir=" + prog + "\r\n";
    if (!user.empty()) keys += "Variable_Dir=" + user + "\r\n";
    return keys + "TB_Reg=TheBat!.reg\r\n";
  }
};

// Inheriting the scene lets a test body use its members directly. Tests that loop over cases use a
// local scene instead, so nothing carries over from one row to the next.
class RestoreSafety : public ::testing::Test, public SafetyScene {};

TEST_F(RestoreSafety, TheConfirmationListsEveryStepBeforeAnythingChanges) {
  // The description names three folders but the set holds only two archives, which forces the
  // confirmation to list the program folder as not restored. The user folder is given with a
  // trailing backslash and is expected in the text without it.
  const fs::path set = MakeSet({{"TB_Mails.zip", "mail"}, {"Variable_Data.zip", "user"}},
                               Description(Utf8(W("mail")), Utf8(W("prog")), Utf8(W("user")) + "\\"));
  // Taken after the set is built, so that the set's own files do not count as a change.
  const auto before = Snapshot();
  // The single answer stands for No at the confirmation.
  messages.answers = {false};

  const RestoreReport report = RunRestore(set);

  ASSERT_EQ(messages.asked.size(), 1u);
  const std::wstring& confirmation = messages.asked[0];
  // Compared as a whole, so the order of the steps counts as well: mail, program, user, then
  // registry. A change to the wording of the confirmation must be repeated here.
  const std::wstring expected =
      L"Die Wiederherstellung aus " + set.wstring() + L" wird Folgendes tun:\r\n\u2022 " + W("mail") +
      L" wird ersetzt durch den Inhalt von TB_Mails.zip.\r\n\u2022 Nicht wiederhergestellt, da das Archiv fehlt: "
      L"TB_Prog.zip (" + W("prog") + L")\r\n\u2022 Der Inhalt von Variable_Data.zip wird in " + W("user") +
      L" \u00fcbernommen; vorhandene Dateien gleichen Namens werden ersetzt.\r\n\u2022 Danach wird gefragt, ob die "
      L"Registrydaten aus " + set.wstring() + L"\\TheBat!.reg eingetragen werden sollen.\r\n\r\nFortfahren?";
  EXPECT_EQ(confirmation, expected);
  EXPECT_EQ(Snapshot(), before) << "No changes nothing";
  EXPECT_TRUE(messages.shown.empty()) << "not even MSG_1";
  EXPECT_EQ(windows.mailClosed, 0);
  // Declining leaves ran false. A refused target, by contrast, is reported as a run that failed.
  EXPECT_FALSE(report.ran);
}

TEST_F(RestoreSafety, ARefusedTargetIsNamedAndNothingRuns) {
  struct Case {
    const char* what;
    // A function rather than a string, because the paths depend on the scene, which is created
    // anew for each row. It may also change the scene's protected folders, so it has to be called
    // before RunRestore.
    std::function<std::string(SafetyScene&)> keys;
    std::wstring reason;
  };
  // The reason must name the right culprit. In the last row both keys give the same folder, one
  // with a trailing backslash, and the refusal points to the archive that claimed it first,
  // TB_Mails.zip.
  const Case cases[] = {
      {"relative mail folder", [](SafetyScene& f) { return f.Description("mail", "", ""); },
       L"TB_Mails.zip (mail): kein vollst\u00e4ndiger Pfad"},
      {"program folder holding the set",
       [](SafetyScene& f) { return f.Description("", Utf8(f.W("sets")), ""); }, L"enth\u00e4lt das Backup"},
      {"user folder inside the set",
       [](SafetyScene& f) { return f.Description("", "", Utf8(f.W("sets/14_12_2025#10_48_05/x"))); },
       L"enth\u00e4lt das Backup"},
      {"the Windows folder for the user folder",
       [](SafetyScene& f) {
         f.protectedFolders.windows = f.W("win");
         return f.Description(Utf8(f.W("mail")), "", Utf8(f.W("win/system32")));
       },
       L"ein Systemverzeichnis"},
      {"program folder is this program's", [](SafetyScene& f) {
         f.protectedFolders.programFolder = f.W("prog") + L"\\";
         return f.Description("", Utf8(f.W("prog")), "");
       },
       L"das Verzeichnis von Brimvault"},
      {"one folder for two steps",
       [](SafetyScene& f) { return f.Description(Utf8(f.W("mail")), Utf8(f.W("mail")) + "\\", ""); },
       L"schon das Ziel von TB_Mails.zip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SafetyScene f;
    // Gives the row that targets win/system32 a folder that really exists.
    f.MakeTree("win", {{"system32/kernel.dll", "k"}});
    // All three archives are present, so whichever target a row names, there is an archive to go
    // with it.
    const fs::path set =
        f.MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}, {"Variable_Data.zip", "user"}});
    // Written before the snapshot, so the new description is part of the state that must stay
    // unchanged.
    brv::test::Put(set / "bck_info.dat", c.keys(f));
    const auto before = f.Snapshot();

    const RestoreReport report = f.RunRestore(set);

    EXPECT_EQ(f.Snapshot(), before);
    // Exactly one message is expected. The check is fatal because the following lines read the
    // first element.
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_TRUE(Has(f.messages.shown[0], c.reason)) << WideToUtf8(f.messages.shown[0]);
    EXPECT_TRUE(Has(f.messages.shown[0], L"Solange ein Ziel abgelehnt wird, wird nichts wiederhergestellt."));
    EXPECT_TRUE(f.messages.asked.empty());
    EXPECT_EQ(f.windows.mailClosed, 0);
    EXPECT_TRUE(f.windows.imported.empty());
    // A refusal still counts as a run, with outcome Failed, even though the user was asked
    // nothing.
    EXPECT_TRUE(report.ran);
    EXPECT_EQ(report.outcome, history::RunOutcome::Failed);
  }
}

// An archive that is not whole never replaces a folder: neither one cut short, whose members
// could still be found from their local headers, nor one with a damaged member.
TEST_F(RestoreSafety, ADamagedArchiveIsNamedAndChangesNothing) {
  struct Case {
    const char* what;
    // Alters the archive in place. It returns void because a fatal assertion is allowed only in
    // functions that return nothing.
    std::function<void(const fs::path& archive)> damage;
    std::wstring reason;
  };
  const Case cases[] = {
      {"cut short inside a local header",
       [](const fs::path& archive) {
         std::vector<uint8_t> bytes = zip::test::ReadBytes(archive);
         // Past the first member, a few bytes into the second one's local header.
         size_t second = 4;
         // Starting at 4 skips the signature of the first member, so the scan stops at the next PK
         // 3 4. The bound keeps all four bytes in range; if no signature is found, the loop ends
         // near the end of the file and the assertion below fails.
         while (second + 4 < bytes.size() && !(bytes[second] == 'P' && bytes[second + 1] == 'K' &&
                                              bytes[second + 2] == 3 && bytes[second + 3] == 4))
           ++second;
         ASSERT_LT(second + 10, bytes.size());
         // Keeps the four signature bytes and six more of a header whose fixed part is 30 bytes.
         // With the second header at offset 130, 140 bytes remain, and the central directory at
         // the end is gone.
         brv::test::Put(archive, std::string(bytes.begin(), bytes.begin() + second + 10));
       },
       L"Das Archiv l\u00e4sst sich nicht \u00f6ffnen"},
      {"a member's data changed",
       [](const fs::path& archive) { DamageMember(archive, L"TheBat.exe"); },
       L"Das Archiv ist besch\u00e4digt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SafetyScene f;
    f.MakeTree("mail", {{"a.tbb", std::string(4000, 'a')}, {"b.tbb", std::string(4000, 'b')},
                        {"c.tbb", std::string(4000, 'c')}});
    const fs::path set = f.MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}});
    // Only the program archive is damaged. The mail archive stays whole, so the test shows that
    // one bad archive also holds back the steps that could have succeeded.
    c.damage(set / "TB_Prog.zip");
    // This file is not in the backup. Replacing the mail folder would remove it, so the snapshot
    // comparison would notice a mail step that had already run.
    brv::test::Put(f.Path("mail/later.tbb"), "after the backup");
    const auto before = f.Snapshot();

    const RestoreReport report = f.RunRestore(set);

    EXPECT_EQ(f.Snapshot(), before);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    const std::wstring& message = f.messages.shown[0];
    EXPECT_TRUE(Has(message, L"TB_Prog.zip (" + f.W("prog") + L"): " + c.reason)) << WideToUtf8(message);
    EXPECT_TRUE(Has(message, L"Es wurde nichts ver\u00e4ndert.")) << WideToUtf8(message);
    EXPECT_EQ(f.windows.mailClosed, 0) << "The Bat! is not even closed";
    EXPECT_EQ(report.outcome, history::RunOutcome::Failed);
  }
}

TEST_F(RestoreSafety, ARegistryExportOutsideTheBranchIsNeitherOfferedNorImported) {
  struct Case {
    const char* what;
    std::optional<std::string> file;  // nullopt: none in the set
    std::wstring line;                // in the confirmation and the final message
  };
  // One key outside the branch rejects the whole export: the mixed file starts with an accepted
  // key and then deletes one under HKEY_LOCAL_MACHINE. The expected line names that key without
  // the leading minus.
  const Case cases[] = {
      {"HKLM key",
       RegistryExport(L"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\"
                      L"CurrentVersion\\Run]\r\n\"x\"=\"c:\\\\x.exe\"\r\n"),
       L"den Schl\u00fcssel HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run au\u00dferhalb"},
      {"mixed ANSI file",
       std::string("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\RIT\\The Bat!]\r\n\r\n"
                   "[-HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\x]\r\n"),
       L"den Schl\u00fcssel HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\x"},
      {"no export at all", std::string("not a registry file"), L"ist kein Registry-Export"},
      {"missing", std::nullopt, L"Keine Registrydaten: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SafetyScene f;
    // Recorded before later.tbb is added. Finding the same tree after the run proves that the mail
    // folder was really replaced by the archive's content.
    const Tree mail = f.TreeOf("mail");
    const fs::path set = f.MakeSet({{"TB_Mails.zip", "mail"}});
    if (c.file)
      brv::test::Put(set / "TheBat!.reg", *c.file);
    else
      fs::remove(set / "TheBat!.reg");
    brv::test::Put(f.Path("mail/later.tbb"), "after the backup");

    const RestoreReport report = f.RunRestore(set);

    ASSERT_EQ(f.messages.asked.size(), 1u) << "only the confirmation, no registry question";
    EXPECT_TRUE(Has(f.messages.asked[0], c.line)) << WideToUtf8(f.messages.asked[0]);
    EXPECT_TRUE(f.windows.imported.empty());
    EXPECT_EQ(f.TreeOf("mail"), mail) << "the folders are restored all the same";
    const std::wstring& last = f.messages.shown.back();
    // rfind with position 0 tries a match only at the start, so a result of 0 means the message
    // begins with this text.
    EXPECT_EQ(last.rfind(L"Die Verzeichnisse wurden wiederhergestellt, die Registrydaten aber nicht:\r\n", 0), 0u)
        << WideToUtf8(last);
    EXPECT_TRUE(Has(last, c.line));
    // The folders came back, yet the run counts as failed because the registry part did not, and
    // the report gives the same line as the message.
    EXPECT_EQ(report.outcome, history::RunOutcome::Failed);
    EXPECT_TRUE(Has(report.reason, c.line));
  }
}

TEST_F(RestoreSafety, AFailedImportIsReportedWithItsReason) {
  struct Case {
    registry::ImportResult result;
    std::wstring line;
  };
  // The exit code appears in the message only for Failed, where 1 becomes "Fehlercode 1". The
  // other two states are recognised by their own wording.
  const Case cases[] = {
      {{registry::ImportResult::Status::Failed, 1}, L"Das Eintragen der Registrydaten ist fehlgeschlagen (Fehlercode 1)."},
      {{registry::ImportResult::Status::TimedOut, 0}, L"dauerte zu lange"},
      {{registry::ImportResult::Status::NotStarted, 0}, L"reg.exe lie\u00df sich nicht starten"},
  };
  for (const Case& c : cases) {
    SafetyScene f;
    const fs::path set = f.MakeSet({{"Variable_Data.zip", "user"}});
    f.windows.importResult = c.result;
    const RestoreReport report = f.RunRestore(set);
    // Exactly one entry, so the import was tried with the set's export and not repeated after the
    // failure.
    EXPECT_EQ(f.windows.imported, std::vector<std::string>{kGoodExport});
    EXPECT_EQ(f.messages.shown.back().rfind(
                  L"Die Verzeichnisse wurden wiederhergestellt, die Registrydaten aber nicht:\r\n", 0),
              0u);
    EXPECT_TRUE(Has(f.messages.shown.back(), c.line)) << WideToUtf8(f.messages.shown.back());
    EXPECT_EQ(report.outcome, history::RunOutcome::Failed);
    EXPECT_TRUE(Has(report.reason, c.line));
  }
}

// How deep a folder given as "a/b/c" lies below the scene's root.
size_t Depth(const std::string& folder) { return static_cast<size_t>(std::count(folder.begin(), folder.end(), '/')); }

// Folders nested in each other come back whole whichever holds which: the outer one first,
// the inner one staged outside it. Each archive holds only its own folder, as a backup packs
// them, so an inner folder that the outer one's swap carried off would be missing.
TEST_F(RestoreSafety, NestedTargetsRestoreInEveryCombination) {
  struct Case {
    const char* what;
    std::string mail, prog, user;  // folders below the scratch folder
  };
  const Case cases[] = {
      {"mail inside the program folder", "prog/mail", "prog", "user"},
      {"user folder inside the program folder", "mail", "prog", "prog/plugins"},
      {"user folder inside the mail folder", "mail", "prog", "mail/plugins"},
      {"mail inside the user folder", "user/mail", "prog", "user"},
      {"program folder inside the user folder, mail inside that", "user/prog/mail", "user/prog", "user"},
      {"mail inside the program folder, user folder inside the mail", "prog/mail", "prog", "prog/mail/plugins"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SafetyScene f;
    // Clears the scene's default folders, so that a row starts with only the folders it names.
    // Leftover files in the user folder would survive the merge and spoil the comparison.
    for (const char* folder : {"mail", "prog", "user"}) fs::remove_all(f.Path(folder));
    // The archives are packed from separate trees, so the one for an outer folder never contains
    // the inner folder's files.
    f.MakeTree("packed/prog", {{"TheBat.exe", "exe"}, {"lang/de.txt", "de"}});
    f.MakeTree("packed/mail", {{"Inbox/messages.tbb", "mails"}, {"account.cfg", "cfg"}});
    f.MakeTree("packed/user", {{"plugin.ini", "ini"}});
    const fs::path set = f.MakeSet(
        {{"TB_Mails.zip", "packed/mail"}, {"TB_Prog.zip", "packed/prog"}, {"Variable_Data.zip", "packed/user"}},
        f.Description(Utf8(f.W(c.mail)), Utf8(f.W(c.prog)), Utf8(f.W(c.user)) + "\\"));
    // What the folders hold now: every file changed, and one more in the mail folder.
    f.MakeTree(c.prog, {{"TheBat.exe", "newer exe"}, {"lang/de.txt", "newer de"}});
    // later.tbb must be gone afterwards, since the mail folder is replaced. The user folder below
    // gets no extra file, because its archive is merged in and such a file would stay.
    f.MakeTree(c.mail, {{"Inbox/messages.tbb", "newer mails"}, {"account.cfg", "newer cfg"}, {"later.tbb", "later"}});
    f.MakeTree(c.user, {{"plugin.ini", "changed"}});
    // What they must hold afterwards: each archive's content in its place, outer ones first.
    std::vector<std::pair<size_t, std::pair<std::string, std::string>>> order = {
        {Depth(c.mail), {"packed/mail", c.mail}},
        {Depth(c.prog), {"packed/prog", c.prog}},
        {Depth(c.user), {"packed/user", c.user}}};
    // Compares depth only, and equal depths keep the order listed above. For user/prog/mail,
    // user/prog and user the depths are 2, 1 and 0, which gives user, program, mail.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, move] : order) {
      // Names ending in a slash are folders and are skipped. The tree supplies only digests, so
      // each file's content is read again to build the expected copy.
      for (const auto& [name, digest] : f.TreeOf(move.first)) {
        if (name.back() != '/')
          f.MakeTree("expected/" + move.second, {{name, brv::test::Get(f.Path(move.first + "/" + name))}});
      }
    }

    f.RunRestore(set);

    EXPECT_EQ(f.messages.shown.back(), L"Backup wiederhergestellt.") << WideToUtf8(f.messages.shown.back());
    for (const char* top : {"mail", "prog", "user"}) {
      // A nested folder has no top-level entry of its own: with mail at prog/mail there is no
      // expected/mail, and the mail files are compared as part of prog.
      if (fs::exists(f.Path("expected") / top)) {
        EXPECT_EQ(f.TreeOf(top), f.TreeOf(std::string("expected/") + top)) << top;
      }
    }
    // Searches the whole scene, nested levels included, so that no entry with .brv- in its name is
    // left behind inside a restored folder or beside it.
    for (const auto& entry : fs::recursive_directory_iterator(f.root_))
      EXPECT_EQ(entry.path().filename().wstring().find(L".brv-"), std::wstring::npos) << entry.path();
  }
}

}  // namespace
