// The restore and The Bat!: nothing is replaced while it runs, it is never ended by force, and
// it comes back after the restore, once the registry is imported.
#include <gtest/gtest.h>

#include "restore_fixture.hpp"

using namespace brv;
using namespace brv::catalogue;
using namespace brv::catalogue::test;

namespace {

using mailclient::CloseOutcome;
using mailclient::CloseState;
using mailclient::StillOpenReason;

// The program path matters here: the tests expect exactly this path to be started again after the
// restore.
const CloseOutcome kClosed{CloseState::Closed, StillOpenReason::DidNotClose, L"C:\\The Bat!\\thebat.exe"};
const CloseOutcome kQuestion{CloseState::StillOpen, StillOpenReason::QuestionOpen, L""};
// Only a fragment, looked for both in the final message and in the report's reason, so the wording
// around it may change.
const std::wstring kNotRestarted = L"lie\u00df sich nicht wieder starten";

class RestoreMailClient : public ::testing::Test, public RestoreScene {
 protected:
  // The archives take the folders as they are at the call, so a test makes its later changes after
  // it.
  fs::path FullSet() { return MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}, {"Variable_Data.zip", "user"}}); }
};

TEST_F(RestoreMailClient, StillOpenAfterRetryAndCancelNothingIsReplaced) {
  const fs::path set = FullSet();
  // This file is not in the set. Without it the restored mail folder would equal today's, and a
  // replacement would go unnoticed by the snapshots.
  brv::test::Put(Path("mail/later.tbb"), "after the backup");
  const auto before = Snapshot();
  windows.mailClient.closes = {kQuestion};
  // The first answer asks The Bat! to close once more, the second gives up: two closing attempts
  // and two questions.
  windows.mailClient.retries = {true, false};

  const RestoreReport report = RunRestore(set);

  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(windows.mailClosed, 2) << "asked again on Retry";
  ASSERT_EQ(windows.mailClient.asked.size(), 2u);
  EXPECT_NE(windows.mailClient.asked[0].find(L"The Bat! wartet auf eine Antwort: Eine eigene Frage ist offen"),
            std::wstring::npos);
  EXPECT_TRUE(windows.imported.empty());
  EXPECT_TRUE(windows.mailClient.started.empty());
  EXPECT_GE(windows.returned, 1);
  // A restore given up at this point still counts as run; that nothing was replaced shows in
  // `refused` and in the outcome Cancelled.
  EXPECT_TRUE(report.ran);
  EXPECT_TRUE(report.refused) << "the console's refusal";
  EXPECT_EQ(report.outcome, history::RunOutcome::Cancelled);
  EXPECT_EQ(report.reason, windows.mailClient.asked.back());
}

TEST_F(RestoreMailClient, ClosedForTheRestoreItIsStartedAgainAndTheMessageSaysWhenItCannotBe) {
  for (const auto status : {mailclient::StartResult::Status::Started, mailclient::StartResult::Status::NoShell}) {
    // A scene of its own for each status, since the lists of started programs and shown messages
    // grow: with a shared one the second pass would find two starts instead of one.
    RestoreScene f;
    const fs::path set = f.MakeSet({{"TB_Mails.zip", "mail"}});
    f.windows.mailClient.closes = {kClosed};
    f.windows.mailClient.startResult = {status, L""};
    const RestoreReport report = f.RunRestore(set);
    // The fake notes the attempt whatever its result, so the path is expected for NoShell too.
    EXPECT_EQ(f.windows.mailClient.started, std::vector<std::wstring>{kClosed.program});
    EXPECT_EQ(f.windows.imported.size(), 1u) << "imported while it was closed";
    ASSERT_FALSE(f.messages.shown.empty());
    const std::wstring& last = f.messages.shown.back();
    EXPECT_EQ(last.rfind(L"Backup wiederhergestellt.", 0), 0u);
    const bool said = last.find(kNotRestarted) != std::wstring::npos;
    // Started must give false on both sides, NoShell true on both; a message that always or never
    // carried the sentence would fail one of the passes.
    EXPECT_EQ(said, status != mailclient::StartResult::Status::Started) << WideToUtf8(last);
    EXPECT_EQ(report.reason.find(kNotRestarted) != std::wstring::npos, said);
  }
}

TEST_F(RestoreMailClient, NotRunningBeforeIsNotStarted) {
  RunRestore(FullSet());
  // The restore asks for closing even when The Bat! is not running; `closes` is left unset here,
  // and the outcome then leads to no start.
  EXPECT_EQ(windows.mailClosed, 1);
  EXPECT_TRUE(windows.mailClient.started.empty());
}

TEST_F(RestoreMailClient, ACancelledRestoreStartsItAgainTheFinalMessageSaysSo) {
  const fs::path set = FullSet();
  windows.mailClient.closes = {kClosed};
  windows.mailClient.startResult = {mailclient::StartResult::Status::NoShell, L""};
  archiver_.OnFileProgress = [this](zip::TZipArchiver*, const std::wstring&, double, zip::TZipProcessOperation,
                                    zip::TZipProgressPhase phase, bool& cancel) {
    // Progress reported before The Bat! was closed is let through, as a cancel then would leave
    // nothing to start again. Both flags are set: `cancel` stops the archiver, `cancelRequested`
    // belongs to the scene.
    if (phase == zip::TZipProgressPhase::ppProcess && windows.mailClosed > 0) cancel = cancelRequested = true;
  };
  RunRestore(set);
  // The start is tried after a cancel too; it fails with NoShell, which is why the final message
  // must carry the sentence about it.
  EXPECT_EQ(windows.mailClient.started.size(), 1u);
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_NE(messages.shown.back().find(L"Vorgang abgebrochen"), std::wstring::npos);
  EXPECT_NE(messages.shown.back().find(kNotRestarted), std::wstring::npos);
}

// Folders that may stand half swapped are looked at before The Bat! opens them again; folders
// put back as they were are The Bat!'s as before.
TEST_F(RestoreMailClient, ASwapThatFailedStartsItOnlyOnceTheFoldersArePutBack) {
  const std::wstring leftClosed = L"The Bat! bleibt geschlossen, bis die genannten Verzeichnisse gepr\u00fcft sind.";
  struct Case {
    const char* what;
    // First and last failing disk step, both included. From 3 to 1 << 30 the moves back fail as
    // well; from 3 to 3 only the third step fails and the moves back succeed.
    int failFrom, failUntil;
    bool started;
  };
  for (const Case& c : {Case{"not put back", 3, 1 << 30, false}, Case{"put back", 3, 3, true}}) {
    SCOPED_TRACE(c.what);
    RestoreScene f;
    const fs::path set = f.MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}});
    f.windows.mailClient.closes = {kClosed};
    f.disk.failFrom = c.failFrom;
    f.disk.failUntil = c.failUntil;
    f.RunRestore(set);
    EXPECT_EQ(f.windows.mailClient.started.size(), c.started ? 1u : 0u);
    ASSERT_FALSE(f.messages.shown.empty());
    // Exactly one of the two must hold: The Bat! was started again, or the message says that it
    // stays closed.
    EXPECT_EQ(f.messages.shown.back().find(leftClosed) != std::wstring::npos, !c.started)
        << WideToUtf8(f.messages.shown.back());
  }
}

}  // namespace
