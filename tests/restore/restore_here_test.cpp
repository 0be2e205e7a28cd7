// A set from another computer: which recorded folders are not this computer's, where its parts
// go here, who may use the folders the restore creates, and a whole restore into this
// computer's folders with its registry export pointed there.
#include <gtest/gtest.h>

#include "restore/created_folder_access.hpp"
#include "restore/restore_here.hpp"
#include "catalogue/catalogue_fakes.hpp"
#include "restore_fixture.hpp"

namespace brv::catalogue::test {
namespace {

// A registry export writes each backslash in a quoted value twice, so `C:\Mail` becomes
// `C:\\Mail`. Nothing else is escaped.
std::wstring Escaped(const std::wstring& path) {
  std::wstring out;
  for (wchar_t c : path) out += c == L'\\' ? std::wstring(L"\\\\") : std::wstring(1, c);
  return out;
}

// The program is installed away from its standard place, so a result shows which of the two was
// used. The installed mail folder is the standard one but ends in a backslash, so comparisons have
// to ignore that ending.
ThisComputer NewComputer() {
  ThisComputer here;
  here.installedProgram = L"D:\\Apps\\The Bat!\\";
  here.installedMail = L"C:\\Users\\new\\AppData\\Roaming\\The Bat!\\";
  here.standardProgram = L"C:\\Program Files\\The Bat!";
  here.standardMail = L"C:\\Users\\new\\AppData\\Roaming\\The Bat!";
  here.userProfile = L"C:\\Users\\new";
  here.profilesFolder = L"C:\\Users";
  return here;
}

TEST(RestoreHere, OriginOfRecordedFolders) {
  // Only the installed folders are cleared; the standard places and the profile stay known.
  ThisComputer notInstalled = NewComputer();
  notInstalled.installedProgram.clear();
  notInstalled.installedMail.clear();
  struct Case {
    RestorePart part;
    const wchar_t* recorded;
    bool installed;
    RecordedOrigin expected;
  };
  // Origin depends on the part and on the installation: `C:\Program Files\The Bat!` is another
  // folder while the program is on D:, but this computer's own when none is installed. Whole
  // folder names count, so `C:\Users\newer` is not inside the profile `C:\Users\new`, and
  // `C:\Users` itself is in nobody's profile.
  const Case cases[] = {
      {RestorePart::Mail, L"C:\\Users\\new\\AppData\\Roaming\\The Bat!", true, RecordedOrigin::Here},
      {RestorePart::Mail, L"c:\\users\\NEW\\appdata\\roaming\\the bat!\\", true, RecordedOrigin::Here},
      {RestorePart::Mail, L"C:\\Users\\old\\AppData\\Roaming\\The Bat!", true, RecordedOrigin::OtherProfile},
      {RestorePart::Mail, L"C:\\Users\\old\\AppData\\Roaming\\The Bat!", false, RecordedOrigin::OtherProfile},
      {RestorePart::Mail, L"Mail", true, RecordedOrigin::Relative},
      {RestorePart::Mail, L"E:\\Mail", true, RecordedOrigin::MissingDrive},
      {RestorePart::Program, L"C:\\Program Files\\The Bat!", true, RecordedOrigin::OtherFolder},
      {RestorePart::Program, L"D:\\Apps\\The Bat!", true, RecordedOrigin::Here},
      // Without an installation: the standard place, and a folder that is there, are this computer's.
      {RestorePart::Program, L"C:\\Program Files\\The Bat!\\", false, RecordedOrigin::Here},
      {RestorePart::Program, L"D:\\Kept", false, RecordedOrigin::Here},
      {RestorePart::Program, L"D:\\Gone", false, RecordedOrigin::OtherFolder},
      // The user-defined folder has no place of The Bat!'s to differ from.
      {RestorePart::User, L"D:\\Gone", true, RecordedOrigin::Here},
      {RestorePart::User, L"C:\\Users\\old\\Documents\\Plug", true, RecordedOrigin::OtherProfile},
      {RestorePart::User, L"C:\\Users\\newer\\x", true, RecordedOrigin::OtherProfile},
      {RestorePart::User, L"C:\\Users", true, RecordedOrigin::Here},
      {RestorePart::User, L"\\\\?\\C:\\x", true, RecordedOrigin::Relative},
  };
  FakeDisk disk;
  disk.offline.insert(L"E:\\");
  // The one thing that tells `D:\Kept` from `D:\Gone`: without an installation, a program folder
  // that exists counts as this computer's.
  disk.folders[L"D:\\Kept"] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recorded);
    EXPECT_EQ(OriginOf(c.part, c.recorded, c.installed ? NewComputer() : notInstalled, disk), c.expected);
  }
}

// `recorded` stays empty, which marks a step that has not been pointed to another folder.
RestoreStep Step(const wchar_t* key, const wchar_t* target) {
  RestoreStep step;
  step.key = key;
  step.target = target;
  step.archive = std::wstring(L"S\\") + key;
  return step;
}

TEST(RestoreHere, OffersThisComputersFoldersAndTheUserFolderAlongWithThem) {
  struct Case {
    const char* what;
    const wchar_t* user;
    const wchar_t* expected;  // the user folder's place here; empty: the user chooses it
  };
  // The user folder follows whatever it lay in. Skins goes from the old program folder to
  // `D:\Apps\The Bat!\Skins`, which exchanging the profile name alone could not give. Plug keeps
  // its path below the profile, and only `old` becomes `new`. The places offered have no trailing
  // backslash, even where the recorded folder has one.
  const Case cases[] = {
      {"inside the mail folder", L"C:\\Users\\old\\AppData\\Roaming\\The Bat!\\Plugins\\",
       L"C:\\Users\\new\\AppData\\Roaming\\The Bat!\\Plugins"},
      {"inside the program folder", L"C:\\Program Files\\The Bat!\\Skins", L"D:\\Apps\\The Bat!\\Skins"},
      {"elsewhere in the old profile", L"C:\\Users\\old\\Documents\\Plug\\", L"C:\\Users\\new\\Documents\\Plug"},
      {"on a drive that is not there", L"E:\\Plug", L""},
  };
  FakeDisk disk;
  disk.offline.insert(L"E:\\");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<RestoreStep> steps{Step(L"TB_Mail_Dir", L"C:\\Users\\old\\AppData\\Roaming\\The Bat!"),
                                         Step(L"TB_Prog_Dir", L"C:\\Program Files\\The Bat!"),
                                         Step(L"Variable_Dir", c.user)};
    // The offers keep the order of the steps, which the checks by position rely on.
    const std::vector<HereOffer> offers = OffersHere(steps, NewComputer(), disk);
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0].here, L"C:\\Users\\new\\AppData\\Roaming\\The Bat!");
    EXPECT_EQ(offers[0].origin, RecordedOrigin::OtherProfile);
    EXPECT_EQ(offers[1].here, L"D:\\Apps\\The Bat!");
    // The recorded folder is passed on exactly as the set has it, trailing backslash included.
    EXPECT_EQ(offers[2].recorded, c.user);
    EXPECT_EQ(offers[2].here, c.expected);
    EXPECT_TRUE(FromElsewhere(offers));
    // Only offers with a place here are preselected.
    EXPECT_EQ(PreselectedHere(offers).size(), *c.expected ? 3u : 2u);
  }
}

// The targets differ from this computer's folders at most by a trailing backslash. `D:\Plug\` is
// not on the fake disk, yet a user folder that is merely absent does not count as coming from
// elsewhere.
TEST(RestoreHere, ASetOfThisComputerOffersNothing) {
  FakeDisk disk;
  const std::vector<RestoreStep> steps{Step(L"TB_Mail_Dir", L"C:\\Users\\new\\AppData\\Roaming\\The Bat!\\"),
                                       Step(L"TB_Prog_Dir", L"D:\\Apps\\The Bat!"), Step(L"Variable_Dir", L"D:\\Plug\\")};
  const std::vector<HereOffer> offers = OffersHere(steps, NewComputer(), disk);
  EXPECT_TRUE(offers.empty());
  EXPECT_FALSE(FromElsewhere(offers));
  EXPECT_TRUE(PreselectedHere(offers).empty());
}

TEST(RestoreHere, AUserFolderOfThisComputerIsNotOfferedBesideMovedParts) {
  FakeDisk disk;
  const std::vector<RestoreStep> steps{Step(L"TB_Mail_Dir", L"C:\\Users\\old\\AppData\\Roaming\\The Bat!"),
                                       Step(L"Variable_Dir", L"D:\\Plug\\")};
  const std::vector<HereOffer> offers = OffersHere(steps, NewComputer(), disk);
  // `D:\Plug` is in no other profile, on no missing drive and not inside the old mail folder, so
  // the mail moving gives no reason to move it.
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0].part, RestorePart::Mail);
}

// The step's own form decides the ending: Mail had no trailing backslash, so `D:\Mail\` loses its
// one, while User had one, so `D:\User` gains it.
TEST(RestoreHere, PointedStepsKeepTheirRecordedFolderAndItsForm) {
  std::vector<RestoreStep> steps{Step(L"TB_Mail_Dir", L"C:\\Old\\Mail"), Step(L"Variable_Dir", L"C:\\Old\\User\\"),
                                 Step(L"TB_Prog_Dir", L"C:\\TB")};
  PointStepsHere(steps, {{RestorePart::Mail, L"D:\\Mail\\"}, {RestorePart::User, L"D:\\User"},
                         {RestorePart::Program, L"c:\\tb\\"}});
  EXPECT_EQ(steps[0].target, L"D:\\Mail");
  EXPECT_EQ(steps[0].recorded, L"C:\\Old\\Mail");
  EXPECT_EQ(steps[1].target, L"D:\\User\\");
  // The same folder in another spelling is no move.
  EXPECT_EQ(steps[2].target, L"C:\\TB");
  EXPECT_TRUE(steps[2].recorded.empty());
  // Pointing a step a second time changes its target but not `recorded`. The registry export still
  // names `C:\Old\Mail`, so a move that started from `D:\Mail` would find nothing to replace
  // there.
  PointStepsHere(steps, {{RestorePart::Mail, L"E:\\Mail"}});
  EXPECT_EQ(steps[0].recorded, L"C:\\Old\\Mail");
  const std::vector<registry::FolderMove> moves = FolderMovesOf(steps);
  // Two moves for three steps: the program step was never moved, so it has none.
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].from, L"C:\\Old\\Mail");
  EXPECT_EQ(moves[0].to, L"E:\\Mail");
  // The target ends in a backslash, but the move is given without it.
  EXPECT_EQ(moves[1].to, L"D:\\User");
  EXPECT_EQ(MailClientFoldersOf(steps).mail, L"E:\\Mail");
  // Empty although the step has the target `C:\TB`: only folders that were moved are reported.
  EXPECT_TRUE(MailClientFoldersOf(steps).program.empty());
}

TEST(CreatedFolderAccess, InheritedInsideTheProfileAndTheUsersOwnElsewhere) {
  struct Case {
    const wchar_t* folder;
    const wchar_t* profile;
    CreatedFolderAccess expected;
  };
  // Case and a trailing backslash make no difference, but `C:\Users\newer` is not inside
  // `C:\Users\new`. When the profile is empty or not a full path, as in the last two rows, nothing
  // counts as inside it and the user gets access of their own.
  const Case cases[] = {
      {L"C:\\Users\\new\\AppData\\Roaming\\The Bat!", L"C:\\Users\\new", CreatedFolderAccess::Inherited},
      {L"c:\\users\\NEW\\Mail", L"C:\\Users\\new\\", CreatedFolderAccess::Inherited},
      {L"C:\\Users\\newer\\Mail", L"C:\\Users\\new", CreatedFolderAccess::UserMayModify},
      {L"C:\\Users\\old\\Mail", L"C:\\Users\\new", CreatedFolderAccess::UserMayModify},
      {L"C:\\Program Files\\The Bat!", L"C:\\Users\\new", CreatedFolderAccess::UserMayModify},
      {L"D:\\Mail", L"C:\\Users\\new", CreatedFolderAccess::UserMayModify},
      {L"C:\\Users\\new\\Mail", L"", CreatedFolderAccess::UserMayModify},
      {L"C:\\Users\\new\\Mail", L"new", CreatedFolderAccess::UserMayModify},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(AccessForCreatedFolder(c.folder, c.profile), c.expected);
  }
}

// Takes what the restore preselects for a set from elsewhere, or the recorded folders.
class HereConfirmation : public RestoreConfirmation {
 public:
  bool takeHere = true;
  // Filled by `OfferThisComputer`, which has to come before `ChooseParts`. If nothing is offered
  // it stays empty, and the choice then means the recorded folders.
  std::vector<HereOffer> offers;
  std::vector<std::wstring> texts;
  void OfferThisComputer(const std::vector<HereOffer>& offered, std::function<std::optional<std::wstring>()>) override {
    offers = offered;
  }
  std::optional<PartsChoice> ChooseParts(const Describe& describe, const std::vector<RestorePart>& offered) override {
    // The empty list at the end picks no single mail folders, so the mail is restored whole.
    PartsChoice choice{offered, false, {}};
    if (takeHere) choice.here = PreselectedHere(offers);
    // The text is taken after `here` is set, so it describes the restore with the folders actually
    // chosen.
    texts.push_back(describe(choice));
    return choice;
  }
  void OpenFolder(const std::wstring&) override {}
};

// Counts the folders the restore created and gave to the user.
class CreatingDisk : public FlakyDisk {
 public:
  std::vector<std::wstring> given;
  // Only notes the folder and reports success; the access rights on the real disk are not touched.
  bool GiveCreatedFolderToUser(const std::wstring& folder) override {
    given.push_back(folder);
    return true;
  }
};

class NewComputerScene : public RestoreScene {
 public:
  // Works on `creating` and not on the `disk` of the base class, so a test has to look there for
  // the folders given to the user.
  RestoreReport Run(const fs::path& set, HereConfirmation& confirmation, const ThisComputer& here) {
    chooser.choices = {FolderChooser::Choice{set.wstring(), set.filename().wstring()}};
    ZipRestoreArchives archives(archiver_, [] { return false; });
    ListRow row{L"14.12.2025 10:48:05", 0, set.wstring() + L"\\", L"14_12_2025#10_48_05"};
    RestoreServices services{messages, chooser, creating, archives, windows, protectedFolders, nullptr, &confirmation};
    // The services keep only the address, so `here` must live until `RestoreSet` returns. A
    // temporary from `Here()` does, because it lasts to the end of the calling statement.
    services.thisComputer = &here;
    return RestoreSet(&row, services);
  }
  // This computer's The Bat! has its folders elsewhere, empty as a fresh installation leaves them.
  ThisComputer Here() const {
    // The standard places and the profile stay empty, so only the installed folders can be
    // offered. They lie in the scratch folder, out of reach of the real installation.
    ThisComputer here;
    here.installedMail = W("new/mail");
    here.installedProgram = W("new/prog");
    return here;
  }
  CreatingDisk creating;
};

TEST(RestoreHere, ASetFromElsewhereGoesIntoThisComputersFoldersWithItsRegistryPointedThere) {
  NewComputerScene f;
  const auto before = f.TreeOf("mail");
  const fs::path set = f.MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}});
  // The folders appear in three forms: alone, with a trailing backslash, and as the start of a
  // file's path. The last value holds no path and has to come through unchanged.
  const std::string recordedExport =
                 RegistryExport(L"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\RIT\\The "
                                L"Bat!]\r\n\"Working Directory\"=\"" + Escaped(f.W("mail")) + L"\"\r\n\"ProgramDir\"=\"" +
                                Escaped(f.W("prog")) + L"\\\\\"\r\n\"Filter\"=\"" + Escaped(f.W("mail")) +
                                L"\\\\filters.txt\"\r\n\"RegistrationBlock\"=hex:01,02\r\n");
  // Has to follow `MakeSet`, which writes its own export under the same name.
  brv::test::Put(set / "TheBat!.reg", recordedExport);
  // One target exists and the other does not, so the run covers both replacing a folder and
  // creating one.
  fs::create_directories(f.Path("new/prog"));  // the installation here; its mail folder is not made yet
  HereConfirmation confirmation;

  const RestoreReport report = f.Run(set, confirmation, f.Here());

  EXPECT_EQ(report.outcome, history::RunOutcome::Completed) << report.reason;
  ASSERT_EQ(confirmation.texts.size(), 1u);
  const std::wstring& text = confirmation.texts[0];
  // The user must see both folders of a move before agreeing to it, and the lines below ask the
  // same for the registry values that will change.
  EXPECT_NE(text.find(FromTo(f.W("mail"), f.W("new/mail"))), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"Working Directory: " + FromTo(f.W("mail"), f.W("new/mail"))), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"ProgramDir: " + FromTo(f.W("prog") + L"\\", f.W("new/prog") + L"\\")), std::wstring::npos)
      << text;
  EXPECT_EQ(f.TreeOf("new/mail"), before);
  EXPECT_EQ(f.TreeOf("new/prog"), f.TreeOf("prog"));
  // The recorded folders are left as they are.
  EXPECT_EQ(f.TreeOf("mail"), before);
  // The mail folder was created here; the program folder was there already.
  ASSERT_EQ(f.creating.given.size(), 1u);
  EXPECT_EQ(f.creating.given[0], f.W("new/mail"));
  ASSERT_EQ(f.windows.imported.size(), 1u);
  // The whole export is compared, byte-order mark included, so a change to anything but the three
  // paths would fail too.
  EXPECT_EQ(f.windows.imported[0],
            RegistryExport(L"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\RIT\\The "
                           L"Bat!]\r\n\"Working Directory\"=\"" + Escaped(f.W("new/mail")) + L"\"\r\n\"ProgramDir\"=\"" +
                           Escaped(f.W("new/prog")) + L"\\\\\"\r\n\"Filter\"=\"" + Escaped(f.W("new/mail")) +
                           L"\\\\filters.txt\"\r\n\"RegistrationBlock\"=hex:01,02\r\n"));
  // The set's own export is never written over.
  EXPECT_EQ(brv::test::Get(set / "TheBat!.reg"), recordedExport);
}

TEST(RestoreHere, TheRecordedFoldersStayTheChoiceAndTheRegistryStaysAsItWas) {
  NewComputerScene f;
  const fs::path set = f.MakeSet({{"TB_Mails.zip", "mail"}});
  HereConfirmation confirmation;
  // Leaves `here` empty in the choice, although the folders of this computer were offered.
  confirmation.takeHere = false;
  // Written after the set was made, so the archive lacks it. Its absence after the run shows that
  // the recorded folder itself was replaced.
  brv::test::Put(f.Path("mail/later.tbb"), "after");

  const RestoreReport report = f.Run(set, confirmation, f.Here());

  EXPECT_EQ(report.outcome, history::RunOutcome::Completed) << report.reason;
  EXPECT_FALSE(fs::exists(f.Path("new/mail")));
  EXPECT_FALSE(fs::exists(f.Path("mail/later.tbb")));
  ASSERT_EQ(f.windows.imported.size(), 1u);
  // No folder was moved, so the export must be imported byte for byte as the set holds it.
  EXPECT_EQ(f.windows.imported[0], kGoodExport);
  // The recorded mail folder was there before the restore, so none counts as created.
  EXPECT_TRUE(f.creating.given.empty());
}

TEST(RestoreHere, ThisComputersFolderIsCheckedAsEveryTarget) {
  NewComputerScene f;
  const fs::path set = f.MakeSet({{"TB_Mails.zip", "mail"}});
  ThisComputer here = f.Here();
  // Restoring here would write into the very set being read. The folder comes from this computer's
  // settings and not from the set, and still has to pass the checks.
  here.installedMail = set.wstring() + L"\\inside";  // a folder inside the set itself
  HereConfirmation confirmation;
  const auto before = f.Snapshot();

  const RestoreReport report = f.Run(set, confirmation, here);

  EXPECT_TRUE(report.refused);
  EXPECT_EQ(f.Snapshot(), before);
  // Checked on its own because the snapshot leaves out the sets folder and would not show a folder
  // made there.
  EXPECT_FALSE(fs::exists(set / "inside"));
  // A refused restore must stop ahead of the registry as well, or the mail program would be
  // pointed to a folder that was never filled.
  EXPECT_TRUE(f.windows.imported.empty());
}

}  // namespace
}  // namespace brv::catalogue::test
