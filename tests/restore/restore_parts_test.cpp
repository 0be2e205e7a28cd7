// Choosing the parts of a restore: only the ticked folders are replaced or merged, only a
// ticked registry export is offered for import, and everything left out stays as it is.
#include <gtest/gtest.h>

#include <optional>

#include "restore/restore_parts.hpp"
#include "restore_fixture.hpp"

namespace brv::catalogue::test {
namespace {

// Takes the place of the dialog: it notes what the restore offers and gives the answer set
// beforehand, so a test can check both the offer and what follows from the choice.
class FakeConfirmation : public RestoreConfirmation {
 public:
  // No value stands for Cancel, an empty list for going on with nothing ticked; the two are tested
  // apart.
  std::optional<std::vector<RestorePart>> answer;
  bool elsewhere = false;
  std::vector<std::wstring> texts;
  std::vector<std::vector<RestorePart>> offers;
  std::vector<std::wstring> opened;
  std::optional<PartsChoice> ChooseParts(const Describe& describe, const std::vector<RestorePart>& offered) override {
    // The text is fetched for everything offered, in place and without picked mail folders,
    // whatever the answer will be. It is noted before the answer is looked at, so a cancelled run
    // leaves its text and offer too.
    texts.push_back(describe(PartsChoice{offered, false, {}}));
    offers.push_back(offered);
    if (!answer) return std::nullopt;
    return PartsChoice{*answer, elsewhere, {}};
  }
  // Only notes the folder; no window opens during the tests.
  void OpenFolder(const std::wstring& folder) override { opened.push_back(folder); }
};

bool Has(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

class PartsScene : public RestoreScene {
 public:
  // With a null `confirmation` the restore asks its question through `messages` instead, which the
  // comparison of the whole restore with the ticked one relies on.
  RestoreReport Run(const fs::path& set, RestoreConfirmation* confirmation) {
    chooser.choices = {FolderChooser::Choice{set.wstring(), set.filename().wstring()}};
    ZipRestoreArchives archives(archiver_, [] { return false; });
    ListRow row{L"14.12.2025 10:48:05", 0, set.wstring() + L"\\", L"14_12_2025#10_48_05"};
    // The null before the confirmation is the place of the journal store: these runs keep no
    // journal.
    return RestoreSet(&row, RestoreServices{messages, chooser, disk, archives, windows, protectedFolders, nullptr,
                                            confirmation});
  }
  // `text` with this scene's scratch folder named alike in every scene.
  std::wstring Plain(std::wstring text) const {
    const std::wstring root = root_.wstring();
    // Each round searches from the start again and ends once no root is left, so the replacement
    // must never contain the root itself. For a root of /tmp/a, "/tmp/a/mail" becomes "ROOT/mail".
    for (size_t at; (at = text.find(root)) != std::wstring::npos;) text.replace(at, root.size(), L"ROOT");
    return text;
  }
  std::vector<std::wstring> Plain(const std::vector<std::wstring>& texts) const {
    std::vector<std::wstring> plain;
    for (const std::wstring& text : texts) plain.push_back(Plain(text));
    return plain;
  }
  // Every folder changed since the set was made.
  void ChangeEverything() {
    // Call this after MakeSet, or the changes end up in the archives. Mail and program get a file
    // the set lacks, which a replacement must remove; the user folder gets a changed file, which a
    // merge must overwrite.
    brv::test::Put(Path("mail/later.tbb"), "mail after the backup");
    brv::test::Put(Path("prog/later.dll"), "program after the backup");
    brv::test::Put(Path("user/plugin.ini"), "ini after the backup");
  }
};

const std::map<std::string, std::string> kArchives = {
    {"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}, {"Variable_Data.zip", "user"}};

TEST(RestoreParts, OnlyTheTickedPartsChangeInEveryCombination) {
  // The position is the bit in `mask`: 5 is 1 + 4 and ticks mail and user. The first three match
  // `folders`, and the whole order is also the one expected of the offer.
  const RestorePart parts[] = {RestorePart::Mail, RestorePart::Program, RestorePart::User, RestorePart::Registry};
  const char* folders[] = {"mail", "prog", "user"};
  // Starts at 1, since 0 would tick nothing, which changes nothing and has its own test further
  // down.
  for (int mask = 1; mask < 16; ++mask) {
    SCOPED_TRACE("combination " + std::to_string(mask));
    PartsScene f;
    // Taken before the set is made and before the changes, so it is what the archives hold.
    const auto backedUp = f.Snapshot();
    const fs::path set = f.MakeSet(kArchives);
    f.ChangeEverything();
    const auto changed = f.Snapshot();
    FakeConfirmation confirmation;
    // Turns the missing answer into an empty list; without it the answer would mean Cancel and
    // there would be no list to add to.
    confirmation.answer.emplace();
    for (int i = 0; i < 4; ++i)
      if (mask & (1 << i)) confirmation.answer->push_back(parts[i]);

    const RestoreReport report = f.Run(set, &confirmation);

    ASSERT_EQ(confirmation.offers.size(), 1u);
    // All four parts are offered whatever the mask, as the offer follows from the set and not from
    // the answer.
    EXPECT_EQ(confirmation.offers[0], std::vector<RestorePart>(std::begin(parts), std::end(parts)));
    EXPECT_TRUE(Has(confirmation.texts[0], L"Fortfahren?"));
    EXPECT_EQ(report.outcome, history::RunOutcome::Completed);
    const auto after = f.Snapshot();
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(folders[i]);
      const bool ticked = mask & (1 << i);
      if (!ticked) {
        EXPECT_EQ(after.at(folders[i]), changed.at(folders[i])) << "a part left out keeps today's content";
      } else if (i < 2) {
        EXPECT_EQ(after.at(folders[i]), backedUp.at(folders[i])) << "a replaced folder is what the set holds";
      } else {
        // The trees are equal only because the one change in the user folder is to plugin.ini,
        // which the set holds. A file added after the backup would survive the merge and make them
        // differ.
        EXPECT_EQ(f.TreeOf("user"), backedUp.at("user")) << "the set's files are written over the user folder";
      }
    }
    // 8 is 1 << 3, the registry's place in `parts`.
    const bool registryTicked = mask & 8;
    EXPECT_EQ(f.windows.imported.size(), registryTicked ? 1u : 0u);
    const bool registryAsked = !f.messages.asked.empty();
    EXPECT_EQ(registryAsked, registryTicked) << "MSG_28 only for a ticked registry";
    ASSERT_FALSE(f.messages.shown.empty());
    const std::wstring& done = f.messages.shown.back();
    EXPECT_TRUE(Has(done, L"Backup wiederhergestellt.")) << WideToUtf8(done);
    // Only mask 15, with every part ticked, leaves nothing out, so the line must be missing there
    // and present in the other fourteen.
    EXPECT_EQ(Has(done, L"Auf Wunsch nicht wiederhergestellt: "), mask != 15) << WideToUtf8(done);
    if (!(mask & 2)) {
      EXPECT_TRUE(Has(done, L"Programmverzeichnis")) << WideToUtf8(done);
    }
    // Once for every mask, even for 8, where the registry alone is restored and no folder is
    // touched.
    EXPECT_EQ(f.windows.mailClosed, 1);
  }
}

// Every part ticked is the restore as it was before parts could be chosen.
TEST(RestoreParts, AllTickedIsTheWholeRestore) {
  PartsScene whole, ticked;
  for (PartsScene* f : {&whole, &ticked}) {
    // The returned path is dropped: both sets lie under the same name inside their own scene, and
    // the runs below build the path again from it.
    f->MakeSet(kArchives);
    f->ChangeEverything();
  }
  FakeConfirmation confirmation;
  confirmation.answer = std::vector<RestorePart>(std::begin(kAllParts), std::end(kAllParts));
  const RestoreReport a = whole.Run(whole.Path("sets/14_12_2025#10_48_05"), nullptr);
  const RestoreReport b = ticked.Run(ticked.Path("sets/14_12_2025#10_48_05"), &confirmation);
  EXPECT_EQ(whole.Snapshot(), ticked.Snapshot());
  // Each scene works in its own scratch folder, so the messages can only be compared once the root
  // is named alike.
  EXPECT_EQ(whole.Plain(whole.messages.shown), ticked.Plain(ticked.messages.shown));
  EXPECT_EQ(whole.windows.imported, ticked.windows.imported);
  EXPECT_EQ(whole.Plain(a.reason), ticked.Plain(b.reason));
  EXPECT_EQ(a.outcome, b.outcome);
  // The box asked the same text the dialog shows.
  ASSERT_FALSE(whole.messages.asked.empty());
  EXPECT_EQ(whole.Plain(whole.messages.asked[0]), ticked.Plain(confirmation.texts[0]));
}

TEST(RestoreParts, NothingTickedOrCancelledChangesNothing) {
  for (const std::optional<std::vector<RestorePart>>& answer :
       {std::optional<std::vector<RestorePart>>{}, std::optional<std::vector<RestorePart>>{std::vector<RestorePart>{}}}) {
    PartsScene f;
    const fs::path set = f.MakeSet(kArchives);
    f.ChangeEverything();
    const auto before = f.Snapshot();
    FakeConfirmation confirmation;
    confirmation.answer = answer;
    const RestoreReport report = f.Run(set, &confirmation);
    EXPECT_FALSE(report.ran);
    EXPECT_EQ(f.Snapshot(), before);
    // The choice comes before The Bat! is closed, so somebody who cancels keeps it running.
    EXPECT_EQ(f.windows.mailClosed, 0);
    EXPECT_TRUE(f.messages.shown.empty());
  }
}

// A missing archive or a registry export that cannot be imported is not offered at all.
TEST(RestoreParts, OnlyWhatCanRestoreIsOffered) {
  PartsScene f;
  const fs::path set = f.MakeSet({{"TB_Mails.zip", "mail"}, {"Variable_Data.zip", "user"}});
  // Written over the set's export: the file is there but is no export, so the registry drops out
  // of the offer. The program drops out because its archive was not made.
  brv::test::Put(set / "TheBat!.reg", "not an export");
  FakeConfirmation confirmation;
  // `answer` stays without a value, so the run ends as cancelled right after the offer, which is
  // all this test needs.
  f.Run(set, &confirmation);
  ASSERT_EQ(confirmation.offers.size(), 1u);
  EXPECT_EQ(confirmation.offers[0], (std::vector<RestorePart>{RestorePart::Mail, RestorePart::User}));
}

// Into another folder: every part in a subfolder named for it, the registry export as a file
// beside them, and neither the installation nor the registry touched.
class ElsewhereScene : public PartsScene {
 public:
  // The order matters: `backedUp` is what the set will hold, the set must be made before the
  // folders change, and `before` is taken last so that it includes the changes and the empty
  // target folder.
  ElsewhereScene() {
    backedUp = Snapshot();
    set = MakeSet(kArchives);
    ChangeEverything();
    fs::create_directories(Path("into"));
    before = Snapshot();
    confirmation.answer = std::vector<RestorePart>(std::begin(kAllParts), std::end(kAllParts));
    confirmation.elsewhere = true;
  }
  // The restore with these folders chosen after the set's: nullopt cancels.
  RestoreReport RunInto(const std::vector<std::optional<std::string>>& folders) {
    // The chooser is asked for the set first and for the target after it, so the set's folder has
    // to be the first entry. Each refused target uses up one more.
    chooser.choices = {FolderChooser::Choice{set.wstring(), set.filename().wstring()}};
    for (const auto& folder : folders)
      chooser.choices.push_back(folder ? std::optional(FolderChooser::Choice{W(*folder), L""}) : std::nullopt);
    ZipRestoreArchives archives(archiver_, [] { return false; });
    ListRow row{L"14.12.2025 10:48:05", 0, set.wstring() + L"\\", L"14_12_2025#10_48_05"};
    return RestoreSet(&row, RestoreServices{messages, chooser, disk, archives, windows, protectedFolders, nullptr,
                                            &confirmation});
  }
  // Everything but the chosen folder and the sets.
  std::map<std::string, Tree> Installation() const {
    // Snapshot returns its own map, so leaving out the target here does not touch later snapshots.
    std::map<std::string, Tree> all = Snapshot();
    all.erase("into");
    return all;
  }
  std::map<std::string, Tree> backedUp, before;
  fs::path set;
  FakeConfirmation confirmation;
};

TEST(RestoreElsewhere, EachPartGoesIntoItsSubfolderAndNothingElseChanges) {
  ElsewhereScene f;
  const auto installation = f.Installation();

  const RestoreReport report = f.RunInto({"into"});

  EXPECT_EQ(report.outcome, history::RunOutcome::Completed);
  EXPECT_EQ(f.Installation(), installation) << "the installation stays as it is";
  EXPECT_EQ(f.TreeOf("into/Mail"), f.backedUp.at("mail"));
  EXPECT_EQ(f.TreeOf("into/Program"), f.backedUp.at("prog"));
  // The target starts empty, so even the user part, which is merged in place, ends as exactly what
  // the set holds.
  EXPECT_EQ(f.TreeOf("into/User"), f.backedUp.at("user"));
  EXPECT_EQ(zip::test::ReadFile(f.Path("into/TheBat!.reg")), kGoodExport);
  EXPECT_EQ(zip::test::FilesIn(f.Path("into")), (std::vector<std::string>{"Mail", "Program", "TheBat!.reg", "User"}))
      << "nothing else beside the subfolders";
  EXPECT_EQ(f.windows.mailClosed, 0) << "The Bat! is not closed";
  EXPECT_TRUE(f.windows.imported.empty()) << "nothing is imported";
  EXPECT_EQ(f.chooser.statusLine, L"Einen leeren Ordner w\u00e4hlen, in den das Backup wiederhergestellt wird");
  // Two questions: what goes where, once the folder is known, then the final message with the
  // offer to open the folder; no MSG_1, no MSG_28.
  EXPECT_TRUE(f.messages.shown.empty());
  ASSERT_EQ(f.messages.asked.size(), 2u);
  const std::wstring& where = f.messages.asked[0];
  for (const char* part : {"Mail", "Program", "User"})
    EXPECT_TRUE(Has(where, L"in den neuen Ordner " + f.W("into") + L"\\" + Utf8ToWide(part) + L"."))
        << WideToUtf8(where);
  EXPECT_TRUE(Has(where, L"als Datei " + f.W("into") + L"\\TheBat!.reg abgelegt")) << WideToUtf8(where);
  EXPECT_FALSE(Has(where, L"wird ersetzt")) << WideToUtf8(where);
  const std::wstring& done = f.messages.asked[1];
  EXPECT_TRUE(Has(done, L"Das Backup wurde in " + f.W("into") + L" wiederhergestellt.")) << WideToUtf8(done);
  EXPECT_TRUE(Has(done, L"Den Ordner im Explorer \u00f6ffnen?")) << WideToUtf8(done);
  // No answers are set in this test, and the fake then takes both questions as Yes, so the folder
  // is opened.
  EXPECT_EQ(f.confirmation.opened, std::vector<std::wstring>{f.W("into")});
}

TEST(RestoreElsewhere, OnlyTheTickedPartsAndNoOpeningOnNo) {
  ElsewhereScene f;
  f.confirmation.answer = std::vector<RestorePart>{RestorePart::User};
  // Yes to what goes where, then No to opening the folder; the restore itself must still be done.
  f.messages.answers = {true, false};
  f.RunInto({"into"});
  EXPECT_EQ(f.TreeOf("into/User"), f.backedUp.at("user"));
  EXPECT_FALSE(fs::exists(f.Path("into/Mail")));
  EXPECT_FALSE(fs::exists(f.Path("into/Program")));
  EXPECT_FALSE(fs::exists(f.Path("into/TheBat!.reg")));
  EXPECT_TRUE(f.confirmation.opened.empty());
}

TEST(RestoreElsewhere, NoToWhatGoesWhereChangesNothing) {
  ElsewhereScene f;
  f.messages.answers = {false};
  const RestoreReport report = f.RunInto({"into"});
  EXPECT_FALSE(report.ran);
  EXPECT_EQ(f.Snapshot(), f.before);
  // The No comes at the first question, so the one about opening the folder is never reached.
  EXPECT_EQ(f.messages.asked.size(), 1u);
  EXPECT_TRUE(f.messages.shown.empty());
  EXPECT_EQ(f.windows.mailClosed, 0);
}

TEST(RestoreElsewhere, AFolderThatIsNotEmptyIsRefusedAndAskedAgain) {
  ElsewhereScene f;
  fs::create_directories(f.Path("full"));
  brv::test::Put(f.Path("full/keep.txt"), "mine");
  // The first folder holds a file and is turned down with a message, then the chooser is asked
  // again and gives the empty one.
  const RestoreReport report = f.RunInto({"full", "into"});
  EXPECT_EQ(report.outcome, history::RunOutcome::Completed);
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0], L"Der Ordner " + f.W("full") + L" ist nicht leer. Bitte einen leeren Ordner w\u00e4hlen.");
  EXPECT_EQ(zip::test::FilesIn(f.Path("full")), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(f.TreeOf("into/Mail"), f.backedUp.at("mail"));
}

TEST(RestoreElsewhere, CancelledOrRefusedChangesNothing) {
  {
    ElsewhereScene f;
    // The set is chosen and the target cancelled. A cancel ends without a word, unlike the refusal
    // below, which counts as Failed and shows a message.
    const RestoreReport report = f.RunInto({std::nullopt});
    EXPECT_FALSE(report.ran);
    EXPECT_EQ(f.Snapshot(), f.before);
    EXPECT_TRUE(f.messages.shown.empty() && f.messages.asked.empty());
  }
  {
    // A folder inside the set would take the set's own archives apart.
    ElsewhereScene f;
    // The folder is empty, so it cannot be turned down for its content; only its place inside the
    // set is left as the reason.
    fs::create_directories(f.set / "inner");
    const RestoreReport report = f.RunInto({"sets/14_12_2025#10_48_05/inner"});
    EXPECT_EQ(report.outcome, history::RunOutcome::Failed);
    EXPECT_EQ(f.Snapshot(), f.before);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_TRUE(Has(f.messages.shown[0], L"Solange ein Ziel abgelehnt wird")) << WideToUtf8(f.messages.shown[0]);
    EXPECT_TRUE(zip::test::FilesIn(f.set / "inner").empty());
  }
}

}  // namespace
}  // namespace brv::catalogue::test

namespace brv::catalogue::test {
namespace {

TEST(RestoreParts, ANewPickOfMailFoldersLeavesOnlyTheMailTicked) {
  using P = RestorePart;
  // Also the expected result where the ticks must stay, so those rows compare with the full list
  // in this order.
  const std::vector<P> all = {P::Mail, P::Program, P::User, P::Registry};
  struct Case {
    const char* what;
    std::vector<P> ticked;
    // The mail folders picked so far and the ones picked now; an empty list means the whole mail
    // folder.
    std::vector<std::wstring> before, picked;
    std::vector<P> expected;
  };
  const Case cases[] = {
      {"first pick, all ticked", all, {}, {L"Home\\Inbox"}, {P::Mail}},
      {"first pick, mail unticked", {P::Program, P::Registry}, {}, {L"Home"}, {P::Mail}},
      {"another pick", {P::Mail, P::Program}, {L"Home"}, {L"Work"}, {P::Mail}},
      {"the same pick again keeps what the user ticked since", {P::Mail, P::Program}, {L"Home"}, {L"Home"},
       {P::Mail, P::Program}},
      {"back to the whole mail folder", {P::Mail, P::User}, {L"Home"}, {}, {P::Mail, P::User}},
      {"nothing picked, as before", all, {}, {}, all},
      {"only names that lead outside", all, {}, {L"..\\x"}, all},
  };
  // From Home to Work the pick is new, so Mail and Program become Mail alone, and Mail is ticked
  // even if it was not before. With the same pick, an empty one or only "..\x", which counts as no
  // pick, the ticks stay as they were.
  for (const Case& c : cases) EXPECT_EQ(c.expected, TicksAfterFolderPick(c.ticked, c.before, c.picked)) << c.what;
}

}  // namespace
}  // namespace brv::catalogue::test
