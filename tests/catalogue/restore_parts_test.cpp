// Choosing the parts of a restore: only the ticked folders are replaced or merged, only a
// ticked registry export is offered for import, and everything left out stays as it is.
#include <gtest/gtest.h>

#include <optional>

#include "catalogue/restore_parts.hpp"
#include "restore_fixture.hpp"

namespace brv::catalogue::test {
namespace {

// Gives the same answer to every call and records the text and the parts offered. An answer left
// unset is nullopt, which stands for a cancelled dialog; an engaged but empty list means that
// nothing was ticked.
class FakeConfirmation : public RestoreConfirmation {
 public:
  std::optional<std::vector<RestorePart>> answer;
  std::vector<std::wstring> texts;
  std::vector<std::vector<RestorePart>> offers;
  std::optional<std::vector<RestorePart>> ChooseParts(const std::wstring& text,
                                                      const std::vector<RestorePart>& offered) override {
    texts.push_back(text);
    offers.push_back(offered);
    return answer;
  }
};

bool Has(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

class PartsScene : public RestoreScene {
 public:
  // Restores `set` through the scene's services. The chooser is loaded with exactly one choice,
  // the set itself, replacing any left from an earlier run. A null `confirmation` is allowed and
  // sends the opening question through the messages instead.
  RestoreReport Run(const fs::path& set, RestoreConfirmation* confirmation) {
    chooser.choices = {FolderChooser::Choice{set.wstring(), set.filename().wstring()}};
    ZipRestoreArchives archives(archiver_, [] { return false; });
    ListRow row{L"14.12.2025 10:48:05", 0, set.wstring() + L"\\", L"14_12_2025#10_48_05"};
    return RestoreSet(&row, RestoreServices{messages, chooser, disk, archives, windows, protectedFolders, nullptr,
                                            confirmation});
  }
  // `text` with this scene's scratch folder named alike in every scene.
  std::wstring Plain(std::wstring text) const {
    const std::wstring root = root_.wstring();
    // Replaces one occurrence per pass. The loop ends because the short word put in does not
    // contain the root path.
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
    // The added mail and program files must be gone again after those folders are replaced, which
    // a mere merge would not achieve.
    brv::test::Put(Path("mail/later.tbb"), "mail after the backup");
    brv::test::Put(Path("prog/later.dll"), "program after the backup");
    brv::test::Put(Path("user/plugin.ini"), "ini after the backup");
  }
};

// Archive name to the scene folder it is packed from.
const std::map<std::string, std::string> kArchives = {
    {"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}, {"Variable_Data.zip", "user"}};

// Bit i of the mask ticks parts[i], and the first three parts line up with `folders`. Mask 5, for
// example, is 1 + 4: mail and user are restored, while the program folder and the registry stay as
// they are. Mask 0 is left to the test for nothing ticked.
TEST(RestoreParts, OnlyTheTickedPartsChangeInEveryCombination) {
  const RestorePart parts[] = {RestorePart::Mail, RestorePart::Program, RestorePart::User, RestorePart::Registry};
  const char* folders[] = {"mail", "prog", "user"};
  for (int mask = 1; mask < 16; ++mask) {
    SCOPED_TRACE("combination " + std::to_string(mask));
    PartsScene f;
    // The order matters: this snapshot shows what the set will hold, and the one after
    // ChangeEverything shows what an unticked folder must still hold after the run.
    const auto backedUp = f.Snapshot();
    const fs::path set = f.MakeSet(kArchives);
    f.ChangeEverything();
    const auto changed = f.Snapshot();
    FakeConfirmation confirmation;
    // Engages the optional with an empty list; the push_back below needs a list to be there.
    confirmation.answer.emplace();
    for (int i = 0; i < 4; ++i)
      if (mask & (1 << i)) confirmation.answer->push_back(parts[i]);

    const RestoreReport report = f.Run(set, &confirmation);

    ASSERT_EQ(confirmation.offers.size(), 1u);
    // All four parts are offered in this order whatever the mask, since the set is complete.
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
        // The user folder is merged, not replaced, so this rests on the set's files overwriting
        // the changed ones.
        EXPECT_EQ(f.TreeOf("user"), backedUp.at("user")) << "the set's files are written over the user folder";
      }
    }
    const bool registryTicked = mask & 8;
    EXPECT_EQ(f.windows.imported.size(), registryTicked ? 1u : 0u);
    // The opening question went to the confirmation, so anything asked through the messages comes
    // from the registry step.
    const bool registryAsked = !f.messages.asked.empty();
    EXPECT_EQ(registryAsked, registryTicked) << "MSG_28 only for a ticked registry";
    ASSERT_FALSE(f.messages.shown.empty());
    const std::wstring& done = f.messages.shown.back();
    EXPECT_TRUE(Has(done, L"Backup wiederhergestellt.")) << WideToUtf8(done);
    // With mask 15 nothing was left out, so the closing message must not carry this line.
    EXPECT_EQ(Has(done, L"Auf Wunsch nicht wiederhergestellt: "), mask != 15) << WideToUtf8(done);
    if (!(mask & 2)) EXPECT_TRUE(Has(done, L"Programmverzeichnis")) << WideToUtf8(done);
    // The mail program is closed once for any choice, even for the registry alone (mask 8).
    EXPECT_EQ(f.windows.mailClosed, 1);
  }
}

// Every part ticked is the restore as it was before parts could be chosen.
TEST(RestoreParts, AllTickedIsTheWholeRestore) {
  // Two scenes with the same set and the same changes, one run without a confirmation and one with
  // every part ticked. Their scratch folders differ, so texts are compared through Plain.
  PartsScene whole, ticked;
  for (PartsScene* f : {&whole, &ticked}) {
    f->MakeSet(kArchives);
    f->ChangeEverything();
  }
  FakeConfirmation confirmation;
  confirmation.answer = std::vector<RestorePart>(std::begin(kAllParts), std::end(kAllParts));
  const RestoreReport a = whole.Run(whole.Path("sets/14_12_2025#10_48_05"), nullptr);
  const RestoreReport b = ticked.Run(ticked.Path("sets/14_12_2025#10_48_05"), &confirmation);
  EXPECT_EQ(whole.Snapshot(), ticked.Snapshot());
  EXPECT_EQ(whole.Plain(whole.messages.shown), ticked.Plain(ticked.messages.shown));
  EXPECT_EQ(whole.windows.imported, ticked.windows.imported);
  EXPECT_EQ(whole.Plain(a.reason), ticked.Plain(b.reason));
  EXPECT_EQ(a.outcome, b.outcome);
  // The box asked the same text the dialog shows.
  ASSERT_FALSE(whole.messages.asked.empty());
  EXPECT_EQ(whole.Plain(whole.messages.asked[0]), ticked.Plain(confirmation.texts[0]));
}

// Runs once with nullopt, a cancelled dialog, and once with an empty list, a dialog accepted
// without a tick. Both must end before the mail program is closed or any message is shown.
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
    EXPECT_EQ(f.windows.mailClosed, 0);
    EXPECT_TRUE(f.messages.shown.empty());
  }
}

// A missing archive or a registry export that cannot be imported is not offered at all.
TEST(RestoreParts, OnlyWhatCanRestoreIsOffered) {
  PartsScene f;
  const fs::path set = f.MakeSet({{"TB_Mails.zip", "mail"}, {"Variable_Data.zip", "user"}});
  // Overwrites the export with text that is no registry file, so the file exists but cannot be
  // imported.
  brv::test::Put(set / "TheBat!.reg", "not an export");
  FakeConfirmation confirmation;
  // The answer is still nullopt, so the run ends as cancelled; the offer has been recorded by
  // then.
  f.Run(set, &confirmation);
  ASSERT_EQ(confirmation.offers.size(), 1u);
  // Program is missing because the set was made without TB_Prog.zip, and Registry because of the
  // unusable export.
  EXPECT_EQ(confirmation.offers[0], (std::vector<RestorePart>{RestorePart::Mail, RestorePart::User}));
}

}  // namespace
}  // namespace brv::catalogue::test
