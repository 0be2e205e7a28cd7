// The backup command over stand-ins: what the user sees, in which order, and what the set,
// its description file and the catalogue hold afterwards.
#include <gtest/gtest.h>

#include <stdexcept>

#include "backup/abort_error.hpp"
#include "backup/operation_guard.hpp"
#include "backup_fakes.hpp"
#include "common/codepage.hpp"
#include "zip/zip_exception.hpp"

namespace brv::backup::test {
namespace {

using Keys = std::vector<std::wstring>;

// Journal entries of the rig open with the kind of event; a message box is logged as "box "
// followed by the message key, a colon and the text. These four leading characters are what later
// tests cut off with substr(4) when they compare a box with the reason in the report.
const std::wstring kMailBox = L"box MSG_2:The Bat!-Mail Verzeichnis nicht vorhanden! Abbruch!";
const std::wstring kProgBox = L"box MSG_3:The Bat! Verzeichnis nicht vorhanden! Abbruch!";
const std::wstring kVarBox = L"box MSG_5:\"Frei w\u00e4hlbares Verzeichnis\" nicht vorhanden! Abbruch!";
// The notification's own text, then where the set is, its size and how long it took.
const std::wstring kToast = L"toast Brimvault|Backup done|Your backup was completed successfully.";
// The set folder must come with its closing separator, since the last character is dropped without
// a look at it; the notice names the folder without one. Size and time are both 0 as long as a
// test leaves the archive bytes and the clock of the rig alone.
std::wstring ToastFor(const std::wstring& setFolder) {
  return kToast + L"\r\nBCK_DONE_DETAILS:Gespeichert in " + setFolder.substr(0, setFolder.size() - 1) + L": 0 KB in 0 s.";
}

// Compares the whole journal, so one added, lost or moved step fails it. Each archive is packed
// and then tested before the next is packed, the registry export follows the last archive, and the
// windows are released only at the very end.
TEST(BackupRun, FullBackupTakesTheStepsInOrder) {
  RunRig rig;
  rig.Command().bck_saveClick();
  const std::wstring set = rig.SetFolder();
  const Keys expected = {
      L"commands off",
      L"dialog",
      L"box MSG_1:Sollte \"The Bat!\" noch gestartet sein, so wird es jetzt geschlossen!",
      L"close thebat",
      L"clock",
      L"mkdir " + set,
      L"pack " + set + L"TB_Mails.zip <- C:\\Mail",
      L"taskbar 0/100",
      L"test " + set + L"TB_Mails.zip",
      L"pack " + set + L"TB_Prog.zip <- C:\\Program Files\\The Bat!",
      L"taskbar 0/100",
      L"test " + set + L"TB_Prog.zip",
      L"pack " + set + L"Variable_Data.zip <- C:\\Plugins\\",
      L"taskbar 0/100",
      L"test " + set + L"Variable_Data.zip",
      L"export " + set + L"TheBat!.reg",
      L"messages",
      ToastFor(set),
      L"taskbar 0/100",
      L"close settings",
      L"hide list",
      L"commands on",
  };
  EXPECT_EQ(rig.journal, expected);
  EXPECT_EQ(rig.dialog.statusLine, L"MSG_16:Verzeichnis w\u00e4hlen in dem das Backup gespeichert werden soll!");
  // The keys are compared in order: one for each archive in the order of packing, then the one for
  // the registry export. Other tests rely on this order to tell how far a run came.
  EXPECT_EQ(rig.DescriptionKeys(), (Keys{L"TB_Mail_Dir", L"TB_Prog_Dir", L"Variable_Dir", L"TB_Reg"}));
  EXPECT_EQ(rig.Description(L"TB_Mail_Dir"), L"C:\\Mail");
  EXPECT_EQ(rig.Description(L"TB_Prog_Dir"), L"C:\\Program Files\\The Bat!");
  EXPECT_EQ(rig.Description(L"Variable_Dir"), L"C:\\Plugins\\");
  EXPECT_EQ(rig.Description(L"TB_Reg"), L"TheBat!.reg");
  EXPECT_EQ(rig.Catalogue(), Keys{L"14_12_2025#10_48_05"});
  // A catalogue entry maps the set name to its full folder path, here with the closing separator.
  // The state's backup folder has the same spelling.
  EXPECT_EQ(rig.state.SettingsIni->ReadString(L"BCK", L"14_12_2025#10_48_05", L""), set);
  EXPECT_EQ(rig.state.BackupDir, set);
  // The progress window names each archive's part and its test; its own title comes back.
  EXPECT_EQ(rig.windows.steps,
            (Keys{L"STEP_OF:Teil 1 von 3: PART_MAIL:Mail-Verzeichnis",
                  L"STEP_TEST:STEP_OF:Teil 1 von 3: PART_MAIL:Mail-Verzeichnis (Test)",
                  L"STEP_OF:Teil 2 von 3: PART_PROG:Programmverzeichnis",
                  L"STEP_TEST:STEP_OF:Teil 2 von 3: PART_PROG:Programmverzeichnis (Test)",
                  L"STEP_OF:Teil 3 von 3: PART_USER:Frei w\u00e4hlbares Verzeichnis",
                  L"STEP_TEST:STEP_OF:Teil 3 von 3: PART_USER:Frei w\u00e4hlbares Verzeichnis (Test)", L""}));
}

// The hook runs in the middle of bck_saveClick and takes a snapshot of the keys at each test.
// Three archives give three snapshots, each one key longer than the last. If a key were written
// after the test, the first snapshot would be empty.
TEST(BackupRun, EachKeyIsWrittenBeforeItsArchiveIsTested) {
  RunRig rig;
  std::vector<Keys> seen;
  rig.archiver.duringTest = [&](const std::wstring&) { seen.push_back(rig.DescriptionKeys()); };
  rig.Command().bck_saveClick();
  EXPECT_EQ(seen, (std::vector<Keys>{{L"TB_Mail_Dir"},
                                     {L"TB_Mail_Dir", L"TB_Prog_Dir"},
                                     {L"TB_Mail_Dir", L"TB_Prog_Dir", L"Variable_Dir"}}));
}

TEST(BackupRun, SetNameIsTakenAfterTheMailClientIsClosed) {
  RunRig rig;
  // The name is day, month, year, then hour, minute and second, with zeros filled in: 1 March
  // 2026, 9:05:03 becomes 01_03_2026#09_05_03. One-digit values are used for all parts but the
  // year so that a lost zero shows.
  rig.clock.now = {2026, 3, 1, 9, 5, 3};
  rig.Command().bck_saveClick();
  // The journal notes the moment the time is read. Closing the mail client comes first, so the
  // name carries the time after the close and not the time of the click.
  EXPECT_LT(rig.Where(L"close thebat"), rig.Where(L"clock"));
  EXPECT_EQ(rig.Catalogue(), Keys{L"01_03_2026#09_05_03"});
  EXPECT_EQ(rig.state.BackupDir, rig.base + L"\\01_03_2026#09_05_03\\");
}

// One source folder that is configured and ticked but does not exist. The name becomes part of the
// test's name, so gtest needs it to be unique and made of letters, digits or underscores.
struct MissingSourceCase {
  const char* name;
  // A pointer to member lets one test body remove whichever folder the row is about, by reading
  // the configured path out of the rig's own state.
  std::wstring BackupState::*folder;
  std::wstring message;
  Keys keys;
  std::wstring absentArchive;
  std::wstring leftOut;  // how the final message names it
};

// The final message of a set that lacks what was asked for, in place of the notice.
std::wstring IncompleteBox(const RunRig& rig, const std::vector<std::wstring>& leftOut) {
  // Builds the expected box from the rig's set folder, cut by its closing separator. Each part
  // left out stands on a line of its own, in the order given, and an empty line sets off the
  // closing remark that older backups are kept.
  const std::wstring set = rig.SetFolder();
  std::wstring box = L"box BCK_INCOMPLETE:Das Backup " + set.substr(0, set.size() - 1) +
                     L" ist unvollst\u00e4ndig. Nicht gesichert:";
  for (const std::wstring& part : leftOut) box += L"\r\n" + part;
  return box + L"\r\n\r\nBCK_INCOMPLETE_KEPT:\u00c4ltere Backups werden deshalb nicht entfernt.";
}

class BackupRunMissingSource : public ::testing::TestWithParam<MissingSourceCase> {};

TEST_P(BackupRunMissingSource, ShowsItsMessageGoesOnWithoutItAndEndsIncomplete) {
  const MissingSourceCase& c = GetParam();
  RunRig rig;
  // Only the fake file system forgets the folder; the path stays in the state and the source stays
  // ticked. That is what separates a missing source, which makes the run incomplete, from one that
  // was not asked for.
  rig.files.folders.erase(rig.state.*c.folder);
  // The command is held in a variable because its report is read after the run.
  BackupCommand command = rig.Command();
  command.bck_saveClick();
  EXPECT_TRUE(rig.Logged(c.message));
  EXPECT_EQ(rig.Where(L"pack " + rig.SetFolder() + c.absentArchive), -1);
  EXPECT_EQ(rig.DescriptionKeys(), c.keys);
  // What it holds can be restored, so it is catalogued; but it is no complete backup.
  EXPECT_EQ(rig.Catalogue(), Keys{L"14_12_2025#10_48_05"});
  // Where gives the index of an entry, or -1 if there is none, and the beginning of an entry is
  // enough to find it. The constant therefore stands for the notice whatever details follow it.
  EXPECT_EQ(rig.Where(kToast), -1);
  EXPECT_TRUE(rig.Logged(IncompleteBox(rig, {c.leftOut})));
  EXPECT_EQ(command.LastReport().outcome, history::RunOutcome::Incomplete);
  EXPECT_EQ(command.LastReport().notBackedUp, std::vector<std::wstring>{c.leftOut});
  // A folder missing from the start is not counted among the parts.
  ASSERT_FALSE(rig.windows.steps.empty());
  // Three sources are ticked and one is gone, so the first step has to read part 1 of 2. Counting
  // the ticks alone would give 1 of 3 and the window would never reach its last part.
  EXPECT_NE(rig.windows.steps.front().find(L"Teil 1 von 2: "), std::wstring::npos) << WideToUtf8(rig.windows.steps.front());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, BackupRunMissingSource,
    ::testing::Values(
        MissingSourceCase{"Mail", &BackupState::ClientMailDir, kMailBox, {L"TB_Prog_Dir", L"Variable_Dir", L"TB_Reg"},
                          L"TB_Mails.zip", L"BCK_LEFT_OUT_MAIL:Mail-Verzeichnis C:\\Mail"},
        MissingSourceCase{"Program", &BackupState::ClientProgDir, kProgBox,
                          {L"TB_Mail_Dir", L"Variable_Dir", L"TB_Reg"}, L"TB_Prog.zip",
                          L"BCK_LEFT_OUT_PROGRAM:Programmverzeichnis C:\\Program Files\\The Bat!"},
        MissingSourceCase{"Variable", &BackupState::VariableDir, kVarBox, {L"TB_Mail_Dir", L"TB_Prog_Dir", L"TB_Reg"},
                          L"Variable_Data.zip", L"BCK_LEFT_OUT_VARIABLE:Frei w\u00e4hlbares Verzeichnis C:\\Plugins"}),
    [](const auto& row) { return std::string(row.param.name); });

// The registry export and the catalogue entry do not hang on the three ticks. With nothing to pack
// the run still closes the mail client, makes a set and shows the notice of success, since nothing
// that was asked for is missing.
TEST(BackupRun, NothingTickedStillMakesACataloguedSetWithTheRegistryExport) {
  RunRig rig;
  rig.windows.mail = rig.windows.program = rig.windows.variable = false;
  rig.Command().bck_saveClick();
  EXPECT_TRUE(rig.Logged(L"close thebat"));
  EXPECT_EQ(rig.Where(L"pack "), -1);
  EXPECT_TRUE(rig.Logged(L"export " + rig.SetFolder() + L"TheBat!.reg"));
  EXPECT_EQ(rig.DescriptionKeys(), Keys{L"TB_Reg"});
  EXPECT_EQ(rig.Catalogue(), Keys{L"14_12_2025#10_48_05"});
  EXPECT_NE(rig.Where(kToast), -1);
}

TEST(BackupRun, OnlyTheUserFolderTicked) {
  RunRig rig;
  rig.windows.mail = rig.windows.program = false;
  rig.Command().bck_saveClick();
  EXPECT_EQ(rig.DescriptionKeys(), (Keys{L"Variable_Dir", L"TB_Reg"}));
  // Comparing the whole set of files shows that no archive of an unticked source was made. The
  // description file does not turn up here although the run wrote keys to it.
  EXPECT_EQ(rig.files.files, (std::set<std::wstring>{rig.SetFolder() + L"Variable_Data.zip",
                                                      rig.SetFolder() + L"TheBat!.reg"}));
}

TEST(BackupRun, WithoutTheMailClientNothingHappens) {
  RunRig rig;
  rig.mail.installed = false;
  rig.Command().bck_saveClick();
  // The installation is checked ahead of the folder dialog, so the user is not asked for a folder
  // in vain. Unlike a cancelled dialog, this early end leaves the settings panel and the list as
  // they are; only the commands are switched off and on again.
  EXPECT_EQ(rig.journal, (Keys{L"commands off", L"box MSG_32:Konnte keine Installation von TheBat! finden!",
                               L"commands on"}));
  EXPECT_TRUE(rig.Catalogue().empty());
}

TEST(BackupRun, CancelledDialogMakesNoSetButClosesThePanels) {
  RunRig rig;
  // An empty answer stands for a dialog the user closed without choosing. The run then goes
  // straight to its closing steps, with no message and before the mail client is touched.
  rig.dialog.answer.reset();
  rig.Command().bck_saveClick();
  EXPECT_EQ(rig.journal, (Keys{L"commands off", L"dialog", L"close settings", L"hide list", L"commands on"}));
}

struct FolderChoiceCase {
  const char* name;
  bool autoDirSet;
  bool autoDirExists;
  bool useStdDir;
  bool dialogShown;
};

class BackupRunFolderChoice : public ::testing::TestWithParam<FolderChoiceCase> {};

// In a run started by hand the standard folder has to be set, exist and be wanted, all three
// together. If one of these fails, the dialog is shown and its answer, the rig's base folder,
// becomes the parent of the set.
TEST_P(BackupRunFolderChoice, StandardFolderIsUsedWithoutDialogOnlyWhenSetPresentAndWanted) {
  const FolderChoiceCase& c = GetParam();
  RunRig rig;
  const std::wstring standard = rig.scratch.W() + L"/standard";
  if (c.autoDirSet) rig.state.AutoDir = standard;
  if (c.autoDirExists) rig.files.folders.insert(standard);
  rig.state.bUseStdDir = c.useStdDir;
  rig.Command().bck_saveClick();
  EXPECT_EQ(rig.Logged(L"dialog"), c.dialogShown);
  const std::wstring expectedBase = c.dialogShown ? rig.base : standard;
  // The standard folder is given here without a closing separator, and one is put between it and
  // the set name. The unattended test passes it with a separator and expects the same single one,
  // so both spellings must lead to the same path.
  EXPECT_EQ(rig.state.BackupDir, expectedBase + L"\\14_12_2025#10_48_05\\");
  EXPECT_EQ(rig.state.SettingsIni->ReadString(L"BCK", L"14_12_2025#10_48_05", L""), rig.state.BackupDir);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackupRunFolderChoice,
                         ::testing::Values(FolderChoiceCase{"StandardFolder", true, true, true, false},
                                           FolderChoiceCase{"StandardFolderGone", true, false, true, true},
                                           FolderChoiceCase{"NoStandardFolder", false, false, true, true},
                                           FolderChoiceCase{"NotWanted", true, true, false, true}),
                         [](const auto& row) { return std::string(row.param.name); });

// For an unattended run the tick for the standard folder makes no difference; only its existence
// counts. All four combinations are run: the two with an existing folder are catalogued, the two
// without are skipped with a reason instead of falling back to the dialog.
TEST(BackupRun, AnUnattendedRunWritesIntoTheStandardFolderOrNowhere) {
  struct Case {
    const char* what;
    bool exists;
    bool useStdDir;
  };
  for (const Case& c : {Case{"standard folder not ticked", true, false}, Case{"standard folder ticked", true, true},
                        Case{"standard folder gone", false, false}, Case{"gone, ticked", false, true}}) {
    RunRig rig;
    const std::wstring standard = rig.scratch.W() + L"/standard";
    rig.state.AutoDir = standard + L"\\";
    // The fake is given the folder in the very spelling of AutoDir, with the closing separator.
    // The reason expected below names it without one.
    if (c.exists) rig.files.folders.insert(standard + L"\\");
    rig.state.bUseStdDir = c.useStdDir;
    rig.state.bAutoBackup = true;
    BackupCommand command = rig.Command();
    const bool catalogued = command.bck_saveClick();
    EXPECT_FALSE(rig.Logged(L"dialog")) << c.what << ": the shared folder dialog is never used";
    EXPECT_EQ(catalogued, c.exists) << c.what;
    if (c.exists) {
      EXPECT_EQ(rig.state.BackupDir, standard + L"\\14_12_2025#10_48_05\\") << c.what;
    } else {
      // Skipped keeps a run that could not start apart from one that failed on the way. No box
      // announces the closing of the mail client, so the folder is checked before that point.
      EXPECT_EQ(command.LastReport().outcome, history::RunOutcome::Skipped) << c.what;
      EXPECT_EQ(command.LastReport().reason,
                L"HIST_NO_STD_DIR:Das Backup wurde nicht gestartet: Der Standard-Backup-Ordner " + standard +
                    L" ist nicht vorhanden.")
          << c.what;
      EXPECT_TRUE(rig.Catalogue().empty()) << c.what;
      EXPECT_FALSE(rig.Logged(L"box MSG_1:Sollte \"The Bat!\" noch gestartet sein, so wird es jetzt geschlossen!"))
          << c.what;
    }
  }
}

TEST(BackupRun, InvalidArchiveSendsTheWholeSetToTheRecycleBinAndStops) {
  RunRig rig;
  // The set folder can be named before the run because the rig's clock stands at a known time. The
  // fake archiver then finds this one path invalid when it is tested; the mail archive before it
  // passes.
  rig.archiver.invalid.insert(rig.SetFolder() + L"TB_Prog.zip");
  rig.Command().bck_saveClick();
  const std::wstring set = rig.SetFolder();
  // The order matters to the user: first that the backup failed, then the move to the recycle bin,
  // then the box telling where the set went. The program archive is the second of three, so the
  // user folder is not packed and the registry not exported after it.
  EXPECT_LT(rig.Where(L"box MSG_29:Backup ist fehlgeschlagen!"), rig.Where(L"recycle "));
  EXPECT_TRUE(rig.Logged(L"recycle " + set.substr(0, set.size() - 1)));
  EXPECT_LT(rig.Where(L"recycle "), rig.Where(L"box BCK_RECYCLED"));
  EXPECT_EQ(rig.Where(L"pack " + set + L"Variable_Data.zip"), -1);
  EXPECT_EQ(rig.Where(L"export "), -1);
  EXPECT_EQ(rig.Where(L"toast"), -1);
  EXPECT_TRUE(rig.Catalogue().empty());
}

// A set kept inside a source would be packed into the next set, and that one into the one after.
// The refusal therefore has to come before the mail client is announced to be closed and before a
// folder is made.
TEST(BackupRun, ASetFolderInsideASourceIsRefusedBeforeAnythingIsWritten) {
  struct Row { const char* what; std::wstring base; std::wstring source; };
  const Row rows[] = {
      {"inside the user-defined folder", L"C:\\Plugins\\Backups", L"C:\\Plugins"},
      {"the mail folder itself, other case", L"c:\\mail\\", L"C:\\Mail"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RunRig rig;
    rig.dialog.answer = row.base;
    rig.files.folders.insert(row.base);
    rig.Command().bck_saveClick();
    std::wstring base = row.base;
    if (base.back() == L'\\') base.pop_back();
    const std::wstring source = row.source == L"C:\\Plugins" ? L"C:\\Plugins" : L"C:\\Mail";
    EXPECT_TRUE(rig.Logged(L"box BCK_INSIDE_SOURCE:Der Backup-Ordner " + base + L" liegt im gesicherten Ordner " +
                           source + L". Jedes Backup w\u00fcrde die fr\u00fcheren mit einpacken. Bitte einen "
                           L"anderen Backup-Ordner w\u00e4hlen. Abbruch!"))
        << rig.journal.back();
    EXPECT_EQ(rig.Where(L"box MSG_1"), -1);
    EXPECT_EQ(rig.Where(L"mkdir "), -1);
    EXPECT_EQ(rig.Where(L"pack "), -1);
    EXPECT_EQ(rig.Where(L"export "), -1);
    EXPECT_TRUE(rig.Catalogue().empty());
    EXPECT_TRUE(rig.windows.commandsOn);
  }
}

// The two spellings differ in the case of a letter outside ASCII, U+00DC against U+00FC, as well
// as in the plain letters after it. A comparison that folds only A to Z would take them for
// different folders and let the backup run into its own source.
TEST(BackupRun, ASetFolderInsideASourceIsFoundWhateverTheCaseOfLettersBeyondAscii) {
  RunRig rig;
  rig.state.VariableDir = L"C:\\Plugins\\\u00dcbersicht\\";
  rig.files.folders.insert(rig.state.VariableDir);
  rig.dialog.answer = L"c:\\plugins\\\u00fcBERSICHT\\Sets";
  rig.files.folders.insert(*rig.dialog.answer);
  rig.Command().bck_saveClick();
  EXPECT_TRUE(rig.Logged(L"box BCK_INSIDE_SOURCE:Der Backup-Ordner c:\\plugins\\\u00fcBERSICHT\\Sets liegt im "
                         L"gesicherten Ordner C:\\Plugins\\\u00dcbersicht. Jedes Backup w\u00fcrde die fr\u00fcheren "
                         L"mit einpacken. Bitte einen anderen Backup-Ordner w\u00e4hlen. Abbruch!"))
      << rig.journal.back();
  EXPECT_EQ(rig.Where(L"mkdir "), -1);
  EXPECT_EQ(rig.Where(L"pack "), -1);
}

// Guards against a comparison by characters alone. With a base ending in \sets the source would
// end in \set: the one text begins with the other, but no separator follows at that point, so the
// run must go through to its notice.
TEST(BackupRun, ASetFolderBesideASourceIsNoOverlap) {
  RunRig rig;
  // The source's name begins the set folder's name, yet neither lies inside the other.
  rig.state.VariableDir = rig.base.substr(0, rig.base.size() - 1);
  rig.files.folders.insert(rig.state.VariableDir);
  rig.Command().bck_saveClick();
  EXPECT_EQ(rig.Where(L"box BCK_INSIDE_SOURCE"), -1);
  EXPECT_NE(rig.Where(L"toast"), -1);
}

// Folders that could not be read and links that were not followed are gathered in one box, each
// with its cause. Only the mail folder is ticked, so a single pack reports them and each path is
// expected once.
TEST(BackupRun, WhatThePackLeftOutIsNamedBeforeTheNotice) {
  RunRig rig;
  rig.archiver.links = {L"C:\\Mail\\loop"};
  rig.archiver.skipped = {L"C:\\Mail\\locked"};
  rig.windows.variable = false;
  rig.windows.program = false;
  rig.Command().bck_saveClick();
  const std::wstring named = L"box BCK_LEFT_OUT:Diese Ordner sind nicht im Backup enthalten:"
                             L"\r\nC:\\Mail\\locked (BCK_FOLDER_SKIPPED:nicht lesbar, ausgelassen)"
                             L"\r\nC:\\Mail\\loop (BCK_LINK_NOT_FOLLOWED:Verkn\u00fcpfung, nicht gefolgt)";
  // The assertion comes first because a missing entry gives -1, which is less than the index of
  // the notice and would let the next comparison pass. On failure it prints the fifth entry from
  // the end, where the notice stands in a normal run, ahead of the four closing steps.
  ASSERT_NE(rig.Where(named), -1) << rig.journal[rig.journal.size() - 5];
  EXPECT_LT(rig.Where(named), rig.Where(L"toast"));
  EXPECT_EQ(rig.Catalogue(), Keys{L"14_12_2025#10_48_05"});
}

// The failed export is told in a confirm entry of its own, then again in the closing message as a
// part left out. The archives are tested by then, so the set stays and is catalogued, but the
// notice of success must not appear.
TEST(BackupRun, FailedRegistryExportIsReportedAndTheSetIsCataloguedAsIncomplete) {
  RunRig rig;
  rig.registry.works = false;
  rig.Command().bck_saveClick();
  EXPECT_TRUE(rig.Logged(L"confirm Can't create TheBat!.reg"));
  const std::wstring incomplete =
      IncompleteBox(rig, {L"BCK_LEFT_OUT_REGISTRY:Registry-Zweig HKEY_CURRENT_USER\\Software\\RIT"});
  EXPECT_LT(rig.Where(L"confirm"), rig.Where(incomplete));
  EXPECT_EQ(rig.Where(kToast), -1);
  // The description names the export file even if the export failed, so this key alone does not
  // show that the file is there.
  EXPECT_EQ(rig.Description(L"TB_Reg"), L"TheBat!.reg");
  EXPECT_EQ(rig.Catalogue(), Keys{L"14_12_2025#10_48_05"});
}

// The pending restore is asked about exactly once and before the folder dialog, as neither a
// dialog nor a closed mail client shows in the journal. Packing after a half-finished restore
// would save a mail folder that is itself incomplete.
TEST(BackupRun, ARestoreCutShortRefusesTheRunBeforeAnythingHappens) {
  RunRig rig;
  rig.pendingRestore.refusal = L"a restore of C:\\Mail was cut short";
  BackupCommand command = rig.Command();
  EXPECT_FALSE(command.bck_saveClick());
  EXPECT_EQ(rig.pendingRestore.asked, 1);
  EXPECT_EQ(rig.Where(L"dialog"), -1);
  EXPECT_EQ(rig.Where(L"close thebat"), -1);
  EXPECT_EQ(rig.Where(L"mkdir "), -1);
  EXPECT_TRUE(rig.Catalogue().empty());
  // A refused start still counts as a run for the report: it is marked as skipped, takes over the
  // refusal word for word as its reason and names no set folder, because none was made.
  EXPECT_TRUE(command.LastReport().ran);
  EXPECT_EQ(command.LastReport().outcome, history::RunOutcome::Skipped);
  EXPECT_EQ(command.LastReport().reason, L"a restore of C:\\Mail was cut short");
  EXPECT_EQ(command.LastReport().setFolder, L"");
}

// An exception thrown out of the archiver and the text the user should see for it, without the
// common prefix that the test puts in front.
struct ErrorCase {
  const char* name;
  std::function<void()> raise;
  std::wstring shown;
};

class BackupRunError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BackupRunError, DuringTheSecondArchiveLeavesAPartialUncataloguedSet) {
  const ErrorCase& c = GetParam();
  RunRig rig;
  rig.archiver.duringPack = [&](const std::wstring& archive) {
    // Throws only while the second archive is packed. The mail archive is complete by then, so the
    // run has a half-made set to clear up, which an error in the first pack would not show as
    // well.
    if (archive.ends_with(L"TB_Prog.zip")) c.raise();
  };
  rig.Command().bck_saveClick();
  EXPECT_TRUE(rig.Logged(L"box " + std::wstring(kExceptionPrefix) + c.shown)) << rig.journal.back();
  // The fourth entry from the end is the reset of the taskbar, the place it has in a full run. An
  // exception must go through the same closing steps, or the progress display would stay and the
  // commands stay off.
  EXPECT_EQ(rig.journal[rig.journal.size() - 4], L"taskbar 0/100");
  // The key of an archive is written once its pack has returned. The program archive threw in its
  // pack, so only the mail key is there.
  EXPECT_EQ(rig.DescriptionKeys(), Keys{L"TB_Mail_Dir"});
  EXPECT_TRUE(rig.Catalogue().empty());
  // An error sends the set to the recycle bin, where the user can still get at it; only a cancel
  // by the user deletes it for good.
  EXPECT_EQ(rig.Where(L"delete "), -1);
  // The partial set goes to the recycle bin, and the user is told where it went.
  const std::wstring set = rig.SetFolder().substr(0, rig.SetFolder().size() - 1);
  EXPECT_LT(rig.Where(L"box " + std::wstring(kExceptionPrefix) + c.shown), rig.Where(L"recycle " + set));
  EXPECT_TRUE(rig.Logged(L"box BCK_RECYCLED:Der unvollst\u00e4ndige Backup-Ordner " + set +
                         L" wurde in den Papierkorb verschoben."));
  EXPECT_EQ(rig.Where(L"export "), -1);
  EXPECT_EQ(rig.Where(L"toast"), -1);
  EXPECT_TRUE(rig.windows.commandsOn);
}

// The rows cover an abort, engine errors and a plain standard exception. Native error numbers are
// filled up to five digits, 33 to 00033 and 19 to 00019. The text of the standard exception is
// read as UTF-8, so its two-byte letters must reach the box as single characters.
INSTANTIATE_TEST_SUITE_P(
    Errors, BackupRunError,
    ::testing::Values(ErrorCase{"Abandoned", [] { throw EAbort(); }, L"Operation abgebrochen"},
                      ErrorCase{"Engine", [] { throw zip::EZipException(33, {L"C:\\Mail\\x"}, L"Archiver"); },
                                L"Archiver: Cannot open file \"C:\\Mail\\x\" - Native error: 00033"},
                      // The system's reason reaches the user with the engine's message.
                      ErrorCase{"EngineWithReason",
                                [] {
                                  // The system's error carries the code 3 and a text. Only the
                                  // text is expected in the box, on a line after the engine's own
                                  // message.
                                  throw zip::EZipException(19, {L"E:\\Set\\mail.zip"}, L"Archiver",
                                                           {3, L"The system cannot find the path specified."});
                                },
                                L"Archiver: Cannot create file \"E:\\Set\\mail.zip\" - Native error: 00019\r\n"
                                L"The system cannot find the path specified."},
                      ErrorCase{"Other", [] { throw std::runtime_error("Gr\xC3\xBC\xC3\x9F"); }, L"Gr\u00fc\u00df"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(BackupRun, RefusedCatalogueWriteKeepsTheTestedSetAndSaysHowToTakeItUp) {
  RunRig rig;
  // The settings file lies under a folder that does not exist, so writing the catalogue entry
  // fails while the set itself can be written in its own place.
  rig.settings = std::make_unique<SettingsFile>(rig.scratch.W() + L"/missing/brv_settings.dat", brv::test::LocalFiles());
  // The state holds a plain pointer to the settings. It has to be set anew, since it would
  // otherwise still point at the object just replaced.
  rig.state.SettingsIni = rig.settings.get();
  BackupCommand command = rig.Command();
  EXPECT_FALSE(command.bck_saveClick()) << "nothing was catalogued";
  const std::wstring set = rig.SetFolder();
  const std::wstring folder = set.substr(0, set.size() - 1);
  // Keeps the index because the same entry is looked at several times below. The text is matched
  // only up to the start of the system's own message, which contains a path that changes with the
  // scratch folder.
  const long told = rig.Where(L"box BCK_NOT_RECORDED:Das Backup " + folder +
                              L" ist vollst\u00e4ndig und gepr\u00fcft, lie\u00df sich aber nicht in die Liste eintragen:"
                              L"\r\nThe settings file \"");
  ASSERT_NE(told, -1) << rig.journal.back();
  EXPECT_NE(rig.journal[told].find(L"\r\n\r\nSobald die Einstellungsdatei wieder beschreibbar ist, l\u00e4sst es sich "
                                   L"unter \"Backups verwalten\" mit \"Suchen\" (Fehlende Backups in die Liste "
                                   L"einf\u00fcgen) aufnehmen."),
            std::wstring::npos)
      << rig.journal[told];
  // This failure has its own box and must not end up in the general handling of exceptions, which
  // would send a complete and tested set to the recycle bin.
  EXPECT_EQ(rig.Where(L"box Exception: "), -1);
  EXPECT_EQ(rig.Where(L"recycle "), -1) << "the tested set stays";
  EXPECT_EQ(rig.Where(L"delete "), -1);
  EXPECT_LT(told, rig.Where(L"toast")) << "the backup itself is done";
  EXPECT_EQ(rig.Description(L"TB_Reg"), L"TheBat!.reg");
  const BackupReport& report = command.LastReport();
  // The return value and the outcome answer different questions here: the call returns false
  // because nothing was catalogued, while the backup counts as completed. The reason is the text
  // of the box without its "box " prefix.
  EXPECT_EQ(report.outcome, history::RunOutcome::Completed);
  EXPECT_EQ(report.reason, rig.journal[told].substr(4));
  EXPECT_EQ(report.setFolder, folder);
}

TEST(BackupRun, SetFolderThatCannotBeWrittenIsAnError) {
  RunRig rig;
  rig.base = rig.scratch.W() + L"/missing/sets";
  rig.dialog.answer = rig.base;
  // The fake no longer makes folders on disk, and the base lies under a missing one, so the
  // description file has no folder to go into. The run ends as an error before the first archive
  // is tested, in line with the key being written ahead of the test.
  rig.files.createOnDisk = false;
  rig.Command().bck_saveClick();
  EXPECT_NE(rig.Where(L"box Exception: "), -1);
  EXPECT_EQ(rig.Where(L"test "), -1);
  EXPECT_TRUE(rig.Catalogue().empty());
}

TEST(BackupRun, CancelEndsTheWholeBackupAndDeletesTheSetForGood) {
  RunRig rig;
  rig.archiver.duringPack = [&](const std::wstring& archive) {
    // The flag is raised while the second archive is being packed, as if the user had pressed
    // cancel at that moment. The run notices it when the pack returns, so this archive is not
    // tested and the third not begun.
    if (archive.ends_with(L"TB_Prog.zip")) rig.windows.cancel = true;
  };
  rig.Command().bck_saveClick();
  const std::wstring set = rig.SetFolder();
  const long cancelled = rig.Where(L"box MSG_6:Vorgang abgebrochen");
  ASSERT_NE(cancelled, -1);
  // These steps are checked as direct neighbours of the message: the progress window goes, the
  // main window comes back, the set is deleted and the taskbar is reset, with nothing in between.
  EXPECT_EQ(rig.journal[cancelled + 1], L"hide progress");
  EXPECT_EQ(rig.journal[cancelled + 2], L"show main");
  EXPECT_EQ(rig.journal[cancelled + 3], L"delete " + set.substr(0, set.size() - 1));
  EXPECT_EQ(rig.journal[cancelled + 4], L"taskbar 0/100");
  EXPECT_EQ(rig.Where(L"test " + set + L"TB_Prog.zip"), -1);
  EXPECT_EQ(rig.Where(L"pack " + set + L"Variable_Data.zip"), -1);
  EXPECT_EQ(rig.Where(L"export "), -1);
  EXPECT_EQ(rig.Where(L"toast"), -1);
  EXPECT_TRUE(rig.Catalogue().empty());
}

// The flag is already up when the run starts, and with nothing ticked no pack takes place that
// could touch it. The run must drop the old flag itself, or it would delete its new set at once.
TEST(BackupRun, CancelLeftFromAnEarlierOperationDoesNotCount) {
  RunRig rig;
  rig.windows.mail = rig.windows.program = rig.windows.variable = false;
  rig.windows.cancel = true;
  rig.Command().bck_saveClick();
  EXPECT_EQ(rig.Where(L"delete "), -1);
  EXPECT_EQ(rig.Catalogue(), Keys{L"14_12_2025#10_48_05"});
}

TEST(BackupRun, CloseAfterBackupComesBeforeTheNotice) {
  RunRig rig;
  rig.state.bCloseAfterBackup = true;
  rig.Command().bck_saveClick();
  ASSERT_NE(rig.Where(L"close main"), -1);
  // The main window is closed first and the notice comes after it, so the notice must not depend
  // on that window being open.
  EXPECT_LT(rig.Where(L"close main"), rig.Where(L"toast"));
  EXPECT_EQ(rig.Catalogue(), Keys{L"14_12_2025#10_48_05"});
}

// A major version of 10 or more gives the toast whatever the setting says. Below that the message
// box appears, unless status messages are switched off. A version of 0, where the system could not
// be told, goes with the older systems.
struct NoticeCase {
  const char* name;
  uint32_t major;
  bool noStatusMsg;
  std::wstring shown;  // empty: no notice at all
};

class BackupRunNotice : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(BackupRunNotice, DependsOnTheSystemAndTheSetting) {
  const NoticeCase& c = GetParam();
  RunRig rig;
  rig.version.major = c.major;
  rig.state.bNoStatusMsg = c.noStatusMsg;
  rig.Command().bck_saveClick();
  const long toast = rig.Where(L"toast");
  const long box = rig.Where(L"box MSG_7:");
  if (c.shown.empty()) {
    EXPECT_EQ(toast, -1);
    EXPECT_EQ(box, -1);
  } else {
    // The index is used in the next comparison, so a missing notice has to stop the test here; -1
    // would reach outside the journal.
    ASSERT_NE(rig.Where(c.shown), -1);
    // The details stand on a line of their own below the notice's text.
    EXPECT_EQ(rig.journal[rig.Where(c.shown)], c.shown + L"\r\nBCK_DONE_DETAILS:Gespeichert in " +
                                                   rig.SetFolder().substr(0, rig.SetFolder().size() - 1) +
                                                   L": 0 KB in 0 s.");
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, BackupRunNotice,
                         ::testing::Values(NoticeCase{"Win10", 10, false, kToast},
                                           NoticeCase{"Win10Quiet", 10, true, kToast},
                                           NoticeCase{"Win11Build", 11, true, kToast},
                                           NoticeCase{"Win81", 6, false, L"box MSG_7:Backup erfolgreich!"},
                                           NoticeCase{"Win81Quiet", 6, true, L""},
                                           NoticeCase{"VersionUnknown", 0, false, L"box MSG_7:Backup erfolgreich!"}),
                         [](const auto& row) { return std::string(row.param.name); });

// The folder for 10:48:05 is taken. The run pauses once, the fake clock moves on by a second, and
// the set is named for 10:48:06 instead of mixing its archives with those already there.
TEST(BackupRun, ExistingSetFolderIsNeverWrittenOver) {
  RunRig rig;
  rig.files.folders.insert(rig.base + L"\\14_12_2025#10_48_05\\");
  rig.Command().bck_saveClick();
  EXPECT_EQ(rig.clock.pauses, 1);
  EXPECT_EQ(rig.Catalogue(), Keys{L"14_12_2025#10_48_06"});
}

// The base folder is free this time; the clash is in the catalogue, whose key is the set name
// alone. Writing the same name again would replace the path of the other set and lose it from the
// list.
TEST(BackupRun, ASetOfTheSameSecondInAnotherFolderKeepsItsCatalogueEntry) {
  RunRig rig;
  RecordSetInCatalogue(*rig.state.SettingsIni, L"14_12_2025#10_48_05", L"E:\\Elsewhere\\14_12_2025#10_48_05");
  rig.Command().bck_saveClick();
  EXPECT_EQ(rig.clock.pauses, 1);
  EXPECT_EQ(rig.Catalogue(), (Keys{L"14_12_2025#10_48_05", L"14_12_2025#10_48_06"}));
  EXPECT_EQ(rig.state.SettingsIni->ReadString(L"BCK", L"14_12_2025#10_48_05", L""),
            L"E:\\Elsewhere\\14_12_2025#10_48_05\\");
}

TEST(BackupRun, ExistingSetFolderAndAStuckClockEndTheRunUntouched) {
  RunRig rig;
  // A pause no longer moves the clock, so the name stays taken however long the run waits. The
  // waiting has to have a limit: the run must end with an error, without making a folder or
  // packing.
  rig.clock.advanceOnPause = false;
  rig.files.folders.insert(rig.base + L"\\14_12_2025#10_48_05\\");
  rig.Command().bck_saveClick();
  EXPECT_NE(rig.Where(L"box Exception: "), -1);
  EXPECT_EQ(rig.Where(L"mkdir "), -1);
  EXPECT_EQ(rig.Where(L"pack "), -1);
  EXPECT_TRUE(rig.Catalogue().empty());
}

// The second start comes from inside a pack, on the same command object, as it would if a window
// message arrived during the work. It is tried in each of the three packs and must return at once.
TEST(BackupRun, SecondStartWhileOneRunsIsRefused) {
  RunRig rig;
  BackupCommand command = rig.Command();
  int nested = 0;
  rig.archiver.duringPack = [&](const std::wstring&) {
    EXPECT_TRUE(rig.operations.Busy());
    EXPECT_FALSE(rig.windows.commandsOn);
    ++nested;
    command.bck_saveClick();
  };
  command.bck_saveClick();
  EXPECT_EQ(nested, 3);
  // The full run logs each of these steps once. A second count would mean that a nested start got
  // past the guard.
  long mailCloses = 0, commandsOff = 0;
  for (const auto& e : rig.journal) {
    mailCloses += e == L"close thebat";
    commandsOff += e == L"commands off";
  }
  EXPECT_EQ(mailCloses, 1);
  // A refused start leaves the windows to the run that holds the slot.
  EXPECT_EQ(commandsOff, 1);
  // The slot is given back only when the outer run ends. If a refused start released it, the check
  // for Busy in the second pack would fail.
  EXPECT_FALSE(rig.operations.Busy());
  EXPECT_TRUE(rig.windows.commandsOn);
}

// The daily backup records a day as done only when its set was catalogued.
TEST(BackupRun, TellsWhetherTheSetWasCatalogued) {
  {
    RunRig done;
    EXPECT_TRUE(done.Command().bck_saveClick());
  }
  {
    RunRig notInstalled;
    notInstalled.mail.installed = false;
    EXPECT_FALSE(notInstalled.Command().bck_saveClick());
  }
  {
    RunRig damaged;
    // Marks each archive as invalid at the moment it is packed, so the first test already fails
    // and the path need not be known beforehand.
    damaged.archiver.duringPack = [&](const std::wstring& archive) { damaged.archiver.invalid.insert(archive); };
    EXPECT_FALSE(damaged.Command().bck_saveClick());
    EXPECT_TRUE(damaged.Catalogue().empty());
  }
  {
    RunRig cancelled;
    cancelled.archiver.duringPack = [&](const std::wstring&) { cancelled.windows.cancel = true; };
    EXPECT_FALSE(cancelled.Command().bck_saveClick());
  }
}

// What the run history is told: how the run ended, the set, the bytes, and the reason as the
// user saw it.
TEST(BackupRun, ReportsHowTheRunEnded) {
  using history::RunOutcome;
  // One way for a run to end, with what the report should say. setNamed tells whether the run came
  // far enough to have a set folder; reasonFor takes the place of reason when the text depends on
  // the rig.
  struct Row {
    const char* what;
    std::function<void(RunRig&)> arrange;
    RunOutcome outcome;
    bool setNamed;
    std::wstring reason;
    // For a reason that names the set folder, which each rig has in a scratch folder of its own.
    std::function<std::wstring(const RunRig&)> reasonFor = nullptr;
  };
  // Only the beginning of the text, as the folder after it differs from rig to rig. Reasons that
  // end like this are compared by their start, the others in full.
  const std::wstring recycled = L"BCK_RECYCLED:Der unvollst\u00e4ndige Backup-Ordner ";
  const Row rows[] = {
      {"completed", [](RunRig&) {}, RunOutcome::Completed, true, L""},
      {"mail folder missing", [](RunRig& r) { r.files.folders.erase(L"C:\\Mail"); }, RunOutcome::Incomplete, true,
       L"",
       [](const RunRig& r) {
         // The reason joins what the user saw in the order it was shown, with a line break between
         // the messages and without the "box " prefix of the journal.
         return kMailBox.substr(4) + L"\r\n" +
                IncompleteBox(r, {L"BCK_LEFT_OUT_MAIL:Mail-Verzeichnis C:\\Mail"}).substr(4);
       }},
      {"registry export failed", [](RunRig& r) { r.registry.works = false; }, RunOutcome::Incomplete, true, L"",
       [](const RunRig& r) {
         return L"Can't create TheBat!.reg\r\n" +
                IncompleteBox(r, {L"BCK_LEFT_OUT_REGISTRY:Registry-Zweig HKEY_CURRENT_USER\\Software\\RIT"})
                    .substr(4);
       }},
      {"a file grew while read",
       [](RunRig& r) {
         r.archiver.duringPack = [&r](const std::wstring& a) {
           // The hook runs for each archive and the fake's list would stay filled after the first
           // one. Clearing it first ties the file to the mail archive, so the reason names it once
           // and not three times.
           r.archiver.grown.clear();
           if (a.ends_with(L"TB_Mails.zip")) r.archiver.grown = {L"C:\\Mail\\Inbox\\messages.tbb"};
         };
       },
       RunOutcome::Completed, true,
       L"BCK_GROWN:Diese Dateien wuchsen w\u00e4hrend des Backups; gesichert ist ihr Stand beim \u00d6ffnen:"
       L"\r\nC:\\Mail\\Inbox\\messages.tbb"},
      {"old data of a file refused",
       [](RunRig& r) {
         r.archiver.duringPack = [&r](const std::wstring& a) {
           // Emptied for the same reason as the list of grown files: only the mail archive is to
           // report the file. Such a file is packed afresh, so the run still counts as completed.
           r.archiver.refused.clear();
           if (a.ends_with(L"TB_Mails.zip")) r.archiver.refused = {L"C:\\Mail\\Inbox\\messages.tbb"};
         };
       },
       RunOutcome::Completed, true,
       L"BCK_REUSE_REFUSED:Das vorige Backup hielt f\u00fcr diese Dateien andere Daten als die Dateien; sie wurden "
       L"neu gepackt:\r\nC:\\Mail\\Inbox\\messages.tbb"},
      {"not installed", [](RunRig& r) { r.mail.installed = false; }, RunOutcome::Failed, false,
       L"MSG_32:Konnte keine Installation von TheBat! finden!"},
      {"dialog cancelled", [](RunRig& r) { r.dialog.answer.reset(); }, RunOutcome::Cancelled, false, L""},
      {"cancelled during the run",
       [](RunRig& r) { r.archiver.duringPack = [&r](const std::wstring&) { r.windows.cancel = true; }; },
       RunOutcome::Cancelled, true, L"MSG_6:Vorgang abgebrochen"},
      {"engine error",
       [](RunRig& r) { r.archiver.duringPack = [](const std::wstring&) { throw std::runtime_error("disk full"); }; },
       RunOutcome::Failed, true, L"Exception: disk full\r\n" + recycled},
      {"invalid archive",
       [](RunRig& r) { r.archiver.duringPack = [&r](const std::wstring& a) { r.archiver.invalid.insert(a); }; },
       RunOutcome::Failed, true, L"MSG_29:Backup ist fehlgeschlagen!\r\n" + recycled},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RunRig rig;
    rig.archiver.bytesRead = 1000;
    rig.archiver.archiveBytes = 300;
    row.arrange(rig);
    BackupCommand command = rig.Command();
    command.bck_saveClick();
    const BackupReport& report = command.LastReport();
    EXPECT_TRUE(report.ran);
    EXPECT_EQ(report.outcome, row.outcome);
    if (row.reasonFor) {
      EXPECT_EQ(report.reason, row.reasonFor(rig));
    } else if (row.reason.ends_with(L"Ordner ")) {
      EXPECT_TRUE(report.reason.starts_with(row.reason)) << report.reason;
    } else {
      EXPECT_EQ(report.reason, row.reason);
    }
    const std::wstring set = rig.SetFolder();
    EXPECT_EQ(report.setFolder, row.setNamed ? set.substr(0, set.size() - 1) : L"");
    if (row.outcome == RunOutcome::Completed || row.outcome == RunOutcome::Incomplete) {
      // The number of archives follows from the mail folder being there: three packs give 3000
      // bytes read and 900 written, two give 2000 and 600. A failed registry export changes
      // neither figure, as it is no archive.
      const uint64_t packed = rig.windows.mail && rig.files.folders.count(L"C:\\Mail") ? 3 : 2;
      EXPECT_EQ(report.bytesRead, packed * 1000);
      EXPECT_EQ(report.bytesWritten, packed * 300);
    }
  }
}

TEST(BackupRun, ARefusedSecondStartLeavesTheRunningReport) {
  RunRig rig;
  BackupCommand command = rig.Command();
  // A refused start returns false and must not begin a new report, for the outer run is still
  // adding to it. Three packs of 7 bytes have to come to 21 in the end.
  rig.archiver.duringPack = [&](const std::wstring&) { EXPECT_FALSE(command.bck_saveClick()); };
  rig.archiver.bytesRead = 7;
  command.bck_saveClick();
  EXPECT_TRUE(command.LastReport().ran);
  EXPECT_EQ(command.LastReport().outcome, history::RunOutcome::Completed);
  EXPECT_EQ(command.LastReport().bytesRead, 21u);
}

}  // namespace
}  // namespace brv::backup::test

namespace brv::backup::test {
namespace {

// A catalogued set whose description names the given source folders.
void CatalogueSet(RunRig& rig, const std::wstring& name, const std::vector<std::pair<std::wstring, std::wstring>>& keys) {
  // The folder is made on the real disk because the description is a real file, while the
  // catalogue entry goes into the rig's settings. No archive is put there: the tests look at which
  // path is offered, not at its content. With no keys, nothing is written to the description.
  const std::wstring folder = rig.base + L"\\" + name + L"\\";
  std::error_code ignored;
  fs::create_directories(fs::path(folder), ignored);
  rig.state.SettingsIni->WriteString(L"BCK", name, folder);
  SettingsFile description(folder + L"bck_info.dat", brv::test::LocalFiles());
  for (const auto& [key, value] : keys) description.WriteString(L"INFOS", key, value);
}

// Each source looks for its own match. The mail folder is found in the set of 13 December, 8:00,
// despite other case and a closing separator. That set names another program folder, so the
// program archive comes from 1 December. The user folder appears in no set and gets an empty path.
TEST(BackupReuse, EachArchiveIsOfferedTheNewestCataloguedArchiveOfTheSameFolder) {
  RunRig rig;
  fs::create_directories(fs::path(rig.base));
  CatalogueSet(rig, L"01_12_2025#09_00_00",
               {{L"TB_Mail_Dir", L"C:\\Mail"}, {L"TB_Prog_Dir", L"C:\\Program Files\\The Bat!"}});
  // Newer by date though older by name, and made from the same mail folder in another spelling.
  CatalogueSet(rig, L"02_01_2025#23_59_59", {{L"TB_Mail_Dir", L"C:\\Other"}});
  CatalogueSet(rig, L"13_12_2025#08_00_00", {{L"TB_Mail_Dir", L"c:\\mail\\"}, {L"TB_Prog_Dir", L"C:\\Elsewhere"}});
  CatalogueSet(rig, L"12_12_2025#08_00_00", {{L"TB_Mail_Dir", L"C:\\Other"}});
  // Not a set name, and a set whose description names no folder.
  CatalogueSet(rig, L"latest", {{L"TB_Mail_Dir", L"C:\\Mail"}});
  CatalogueSet(rig, L"13_12_2025#09_00_00", {});
  rig.Command().bck_saveClick();
  const std::wstring sets = rig.base + L"\\";
  // The fake archiver keeps one entry for each pack, in the order mail, program, user folder. The
  // set of 13 December, 9:00 is the newest of all but describes no folder, so it must be passed
  // over and not end the search.
  EXPECT_EQ(rig.archiver.previousArchives,
            (Keys{sets + L"13_12_2025#08_00_00\\TB_Mails.zip", sets + L"01_12_2025#09_00_00\\TB_Prog.zip", L""}));
  // Six sets were put in by hand, the odd name "latest" among them, and the run adds the seventh.
  // Looking for an earlier archive must not remove entries.
  EXPECT_EQ(rig.Catalogue().size(), 7u);
}

TEST(BackupReuse, TheSameFolderIsFoundWhateverTheCaseOfLettersBeyondAscii) {
  RunRig rig;
  fs::create_directories(fs::path(rig.base));
  rig.state.VariableDir = L"C:\\Plugins\\\u00dcbersicht\\";
  rig.files.folders.insert(rig.state.VariableDir);
  // The earlier set spells the folder in other case, for the letter outside ASCII too, and without
  // the closing separator. If it were not recognised, the third entry would be an empty path.
  CatalogueSet(rig, L"01_12_2025#09_00_00", {{L"Variable_Dir", L"c:\\plugins\\\u00fcBERSICHT"}});
  rig.Command().bck_saveClick();
  ASSERT_EQ(rig.archiver.previousArchives.size(), 3u);
  EXPECT_EQ(rig.archiver.previousArchives[2], rig.base + L"\\01_12_2025#09_00_00\\Variable_Data.zip");
}

TEST(BackupReuse, TheSettingSwitchesReuseOff) {
  for (const wchar_t* value : {L"0", L"1"}) {
    SCOPED_TRACE(value);
    RunRig rig;
    fs::create_directories(fs::path(rig.base));
    CatalogueSet(rig, L"01_12_2025#09_00_00", {{L"TB_Mail_Dir", L"C:\\Mail"}});
    rig.state.SettingsIni->WriteString(L"INFOS", L"reuse_check", value);
    rig.Command().bck_saveClick();
    ASSERT_EQ(rig.archiver.previousArchives.size(), 3u);
    // Both values are checked in one line: with 0 the offered path has to be empty, with 1 it must
    // not be.
    EXPECT_EQ(rig.archiver.previousArchives[0].empty(), std::wstring(value) == L"0");
  }
}

// A failed test of an archive that was offered an earlier one does not end the run at once: the
// archive is packed and tested once more without it. Only if the second one fails too is the
// backup reported as failed.
TEST(BackupReuse, AnArchiveWithReusedDataThatFailsItsTestIsPackedAgainWithoutReuse) {
  struct Row {
    const char* what;
    bool secondPackValid;
    bool catalogued;
  };
  for (const Row& row : {Row{"the fresh archive passes", true, true}, Row{"it fails too", false, false}}) {
    SCOPED_TRACE(row.what);
    RunRig rig;
    rig.windows.program = rig.windows.variable = false;
    fs::create_directories(fs::path(rig.base));
    CatalogueSet(rig, L"01_12_2025#09_00_00", {{L"TB_Mail_Dir", L"C:\\Mail"}});
    const std::wstring mail = rig.SetFolder() + L"TB_Mails.zip";
    rig.archiver.bytesRead = 1000;
    rig.archiver.invalid.insert(mail);
    rig.archiver.duringPack = [&](const std::wstring&) {
      // The fake notes the offered archive before it calls the hook, so the last entry belongs to
      // the pack now running. The first pack has an offer and stays invalid; the second has none
      // and is made valid if the row says so.
      const bool withReuse = !rig.archiver.previousArchives.back().empty();
      rig.archiver.bytesReused = withReuse ? 900 : 0;
      rig.archiver.archiveBytes = withReuse ? 300 : 310;
      if (!withReuse && row.secondPackValid) rig.archiver.invalid.clear();
    };
    BackupCommand command = rig.Command();
    EXPECT_EQ(command.bck_saveClick(), row.catalogued);
    const std::wstring offered = rig.base + L"\\01_12_2025#09_00_00\\TB_Mails.zip";
    EXPECT_EQ(rig.archiver.previousArchives, (Keys{offered, L""}));
    EXPECT_EQ(std::count(rig.journal.begin(), rig.journal.end(), L"test " + mail), 2);
    EXPECT_EQ(rig.Logged(L"box MSG_29:Backup ist fehlgeschlagen!"), !row.catalogued);
    if (row.catalogued) {
      // The figures of the thrown-away first pack must not be added in. The report holds 1000
      // bytes read and not 2000, 310 written and not 610, and none reused instead of 900.
      EXPECT_EQ(command.LastReport().bytesRead, 1000u);
      EXPECT_EQ(command.LastReport().bytesWritten, 310u);
      EXPECT_EQ(command.LastReport().bytesReused, 0u);
    }
  }
}

TEST(BackupReuse, TheReusedShareReachesTheReport) {
  RunRig rig;
  rig.archiver.bytesRead = 1000;
  rig.archiver.bytesReused = 990;
  BackupCommand command = rig.Command();
  EXPECT_TRUE(command.bck_saveClick());
  EXPECT_EQ(command.LastReport().bytesReused, 3 * 990u);
  // All archives pass their first test, so there is one test for each and no second pack. The
  // reused bytes add up over the three to 2970.
  EXPECT_EQ(std::count_if(rig.journal.begin(), rig.journal.end(), [](const std::wstring& e) { return e.starts_with(L"test "); }), 3);
}

// The estimate before a run: sources as the fake sizes them, the base folder's free space.
struct SpaceRig : RunRig {
  // The three sources come to 450 MiB, and the estimate in the messages is 451.0 MiB: one MiB is
  // added on top. The keys are the configured paths, with the closing separator where the state
  // has one.
  SpaceRig() {
    space.sizes = {{L"C:\\Mail", 300 * kMiB}, {L"C:\\Program Files\\The Bat!", 100 * kMiB},
                   {L"C:\\Plugins\\", 50 * kMiB}};
  }
  static constexpr uint64_t kMiB = 1u << 20;
};

// Ends right before the folder, which each test adds together with the free space it has set up.
const std::wstring kNoRoomReason = L"BCK_NO_ROOM:Das Backup wurde nicht gestartet: Es braucht voraussichtlich 451.0 MiB, in ";

// A run by hand leaves the decision to the user. The question comes after the folder is chosen,
// because the free space depends on it, and before the mail client is closed, so that No leaves
// everything as it was.
TEST(BackupSpace, AManualRunThatDoesNotFitAsksAndNoChangesNothing) {
  SpaceRig rig;
  rig.space.free = 200 * SpaceRig::kMiB;
  rig.messages.answer = false;
  BackupCommand command = rig.Command();
  EXPECT_FALSE(command.bck_saveClick());
  const Keys expected = {
      L"commands off",
      L"dialog",
      L"ask BCK_NO_ROOM_ASK:Das Backup braucht voraussichtlich 451.0 MiB, in " + rig.base +
          L" sind aber nur 200.0 MiB frei.\r\n\r\nTrotzdem starten?",
      L"close settings",
      L"hide list",
      L"commands on",
  };
  EXPECT_EQ(rig.journal, expected) << "no MSG_1, The Bat! left open, no set folder";
  // The sources are sized first, in the order they would be packed, and the free space is asked
  // for once, at the chosen base folder, since the set folder does not exist yet.
  EXPECT_EQ(rig.space.asked, (Keys{L"size C:\\Mail", L"size C:\\Program Files\\The Bat!", L"size C:\\Plugins\\",
                                   L"free " + rig.base}));
  EXPECT_TRUE(rig.Catalogue().empty());
  EXPECT_FALSE(fs::exists(fs::path(rig.SetFolder())));
  // A No counts as cancelled by the user, while the same lack of room in an unattended run is
  // skipped. The reason is worded as a statement and not as the question that was asked.
  EXPECT_EQ(command.LastReport().outcome, history::RunOutcome::Cancelled);
  EXPECT_EQ(command.LastReport().reason, kNoRoomReason + rig.base + L" sind nur 200.0 MiB frei.");
  EXPECT_TRUE(command.LastReport().setFolder.empty());
}

TEST(BackupSpace, YesRunsTheBackupAsAlways) {
  SpaceRig rig;
  rig.space.free = 200 * SpaceRig::kMiB;
  rig.messages.answer = true;
  BackupCommand command = rig.Command();
  EXPECT_TRUE(command.bck_saveClick());
  // Yes must lead into the normal run with all its steps, the announcement that the mail client
  // will be closed included, and leave no trace in the outcome.
  EXPECT_LT(rig.Where(L"ask "), rig.Where(L"box MSG_1:"));
  EXPECT_EQ(command.LastReport().outcome, history::RunOutcome::Completed);
  EXPECT_EQ(rig.Catalogue(), Keys{L"14_12_2025#10_48_05"});
}

// Pins the limit from both sides. Mail and program make 400 MiB plus one: 400 free asks, 401 does
// not. With a previous ratio of 4 to 1 the 400 shrink to 100 before the one is added, so 101 is
// enough and 100 is not.
TEST(BackupSpace, OnlyTickedAndPresentSourcesAndThePreviousRatioCount) {
  struct Case {
    const char* what;
    bool program;                          // the program folder ticked
    std::optional<PreviousRatio> ratio;
    uint64_t freeMiB;
    bool asks;
  } const cases[] = {
      {"mail and program, no previous set: 401 MiB", true, std::nullopt, 400, true},
      {"mail and program, exactly enough", true, std::nullopt, 401, false},
      {"mail alone: 301 MiB", false, std::nullopt, 301, false},
      {"previous set at a quarter: 101 MiB", true, PreviousRatio{4, 1}, 101, false},
      {"previous set at a quarter, too little", true, PreviousRatio{4, 1}, 100, true},
  };
  for (const Case& c : cases) {
    SpaceRig rig;
    rig.windows.program = c.program;
    rig.files.folders.erase(L"C:\\Plugins\\");  // a ticked folder that is gone counts nothing
    rig.space.ratio = c.ratio;
    rig.space.free = c.freeMiB * SpaceRig::kMiB;
    // Each question is answered with No, so a run that asks ends without a catalogue entry. The
    // size of the catalogue thus shows the same result a second time.
    rig.messages.answer = false;
    rig.Command().bck_saveClick();
    EXPECT_EQ(rig.Where(L"ask ") >= 0, c.asks) << c.what;
    EXPECT_EQ(rig.Catalogue().size(), c.asks ? 0u : 1u) << c.what;
  }
}

TEST(BackupSpace, AnUnknownFreeSpaceNeitherBlocksNorWarns) {
  SpaceRig rig;
  // No value means the free space could not be found out, which is not the same as 0. The answer
  // is set to No so that a question asked by mistake would end the run and be noticed.
  rig.space.free = std::nullopt;
  rig.messages.answer = false;
  BackupCommand command = rig.Command();
  EXPECT_TRUE(command.bck_saveClick());
  EXPECT_EQ(rig.Where(L"ask "), -1);
  EXPECT_TRUE(command.LastReport().reason.empty());
}

TEST(BackupSpace, AnUnattendedRunThatDoesNotFitIsSkippedWithTheFigures) {
  SpaceRig rig;
  const std::wstring standard = rig.scratch.W() + L"/standard";
  rig.state.AutoDir = standard + L"\\";
  rig.files.folders.insert(standard + L"\\");
  rig.state.bAutoBackup = true;
  // One and a half MiB, in whole numbers 1572864 bytes, so that the digit after the point in the
  // reason is tested with something other than 0.
  rig.space.free = 3 * SpaceRig::kMiB / 2;
  BackupCommand command = rig.Command();
  EXPECT_FALSE(command.bck_saveClick());
  EXPECT_EQ(rig.Where(L"ask "), -1) << "nobody is there to answer";
  EXPECT_EQ(rig.Where(L"box "), -1);
  EXPECT_EQ(rig.Where(L"mkdir "), -1);
  // With nobody to answer, the run neither asks nor shows a box; the figures go into the report
  // alone. The outcome is skipped, since no work was begun.
  EXPECT_EQ(command.LastReport().outcome, history::RunOutcome::Skipped);
  EXPECT_EQ(command.LastReport().reason, kNoRoomReason + standard + L" sind nur 1.5 MiB frei.");
  EXPECT_TRUE(rig.Catalogue().empty());
}

}  // namespace
}  // namespace brv::backup::test
