// The Bat! before a backup writes: asked to close, asked again, never ended by force, and
// nothing written while it runs; started again once the set is done.
#include <gtest/gtest.h>

#include <stdexcept>

#include "backup/mail_client_closing.hpp"
#include "backup_fakes.hpp"

namespace brv::backup::test {
namespace {

using mailclient::CloseOutcome;
using mailclient::CloseState;
using mailclient::StillOpenReason;
using Keys = std::vector<std::wstring>;

// Checks how a backup gets The Bat! closed before it writes and how it brings the program back
// afterwards. The outcomes below are scripted answers to a close request, which a fake client
// hands out in order while it counts the requests. Two tables drive CloseBeforeWriting and
// StartAgainAfter directly; the MailClientClosing that the first returns is what the second works
// from. The later tests run a whole BackupCommand on a rig and look up positions in its journal,
// so they also pin the order of export, restart and notice.
const CloseOutcome kNotRunning{CloseState::NotRunning, StillOpenReason::DidNotClose, L""};
const CloseOutcome kClosed{CloseState::Closed, StillOpenReason::DidNotClose, L"C:\\The Bat!\\thebat.exe"};
const CloseOutcome kQuestion{CloseState::StillOpen, StillOpenReason::QuestionOpen, L""};
const CloseOutcome kHung{CloseState::StillOpen, StillOpenReason::NotResponding, L""};
const CloseOutcome kStays{CloseState::StillOpen, StillOpenReason::DidNotClose, L""};
// Like kStays, but the program path is already known, for runs where a later request finds nothing
// running and the path must come from this earlier answer. It copies from kClosed, which has to
// stay above it because globals of one file are initialised in the order of their definition.
const CloseOutcome kStaysNamed{CloseState::StillOpen, StillOpenReason::DidNotClose, kClosed.program};

const std::wstring kQuestionText = L"The Bat! wartet auf eine Antwort: Eine eigene Frage ist offen";

// Ignores the text id and returns the built-in text, so the expected strings here are the German
// defaults. The static keeps the returned reference valid after the call.
LookupOnly& Lookup() {
  static LookupOnly builtIn([](const std::wstring&, const std::wstring& text) { return text; });
  return builtIn;
}

// One row of the policy table. Rows are filled by position, so a new or moved field means changing
// each row below.
struct PolicyCase {
  const char* name;
  bool unattended;
  std::vector<CloseOutcome> closes;
  std::vector<bool> retries;  // the door's answers
  bool mayWrite;
  bool closedByUs;
  size_t closeRequests;
  size_t questions;      // asked of the door
  long long pausedMs;    // waited between requests
  std::wstring reason;   // a part of it
};

class ClosingPolicy : public ::testing::TestWithParam<PolicyCase> {};

// Feeds the scripted outcomes and answers to CloseBeforeWriting, then compares the decision as
// well as the number of requests, questions and waited milliseconds that led to it.
TEST_P(ClosingPolicy, AsksAgainAsTheDoorAllowsAndNeverGoesOnWhileItRuns) {
  const PolicyCase& c = GetParam();
  Journal journal;
  FakeMailClient client(journal);
  client.closes = c.closes;
  client.retries = c.retries;
  FakeClock clock(journal);
  const MailClientClosing closing = CloseBeforeWriting(client, c.unattended, &clock, Lookup());
  EXPECT_EQ(closing.mayWrite, c.mayWrite);
  EXPECT_EQ(closing.closedByUs, c.closedByUs);
  EXPECT_EQ(client.closeCount, c.closeRequests);
  EXPECT_EQ(client.retryCount, c.questions);
  EXPECT_EQ(clock.pausedMs, c.pausedMs);
  // An empty expectation needs its own branch: find with an empty string matches at 0 and would
  // accept any reason.
  if (c.reason.empty()) {
    EXPECT_EQ(closing.reason, L"");
  } else {
    EXPECT_NE(closing.reason.find(c.reason), std::wstring::npos) << closing.reason;
  }
  // The path is filled only when the run closed the program; in the other rows it must be empty
  // even though a request was made.
  EXPECT_EQ(closing.program, c.closedByUs ? kClosed.program : L"");
}

constexpr long long kMinute = 60 * 1000;

// The last argument turns the row's name into the test's suffix, so names must be unique and hold
// only letters, digits or underscores. In the ten-minute row the single outcome answers all
// requests: one at once and one after each of ten waits gives 11 requests and 600000 ms. The row
// closing in the fifth minute has five open answers, hence five waits and a sixth request.
INSTANTIATE_TEST_SUITE_P(
    Doors, ClosingPolicy,
    ::testing::Values(
        PolicyCase{"NotRunningAnywhere", false, {kNotRunning}, {}, true, false, 1, 0, 0, L""},
        PolicyCase{"ClosedAtOnce", false, {kClosed}, {}, true, true, 1, 0, 0, L""},
        PolicyCase{"UnattendedClosedAtOnce", true, {kClosed}, {}, true, true, 1, 0, 0, L""},
        // The window: the box says why; Retry asks The Bat! again, Cancel stops with nothing written.
        PolicyCase{"WindowRetryThenCancel", false, {kQuestion}, {true, false}, false, false, 2, 2, 0,
                   L"The Bat! ist noch ge\u00f6ffnet, deshalb wurde nichts geschrieben: " + kQuestionText},
        PolicyCase{"WindowRetryUntilClosed", false, {kStays, kQuestion, kClosed}, {true, true}, true, true, 3, 2, 0,
                   L""},
        PolicyCase{"WindowNotResponding", false, {kHung}, {false}, false, false, 1, 1, 0, L"The Bat! reagiert nicht"},
        // The console says why and answers no: one request, no wait.
        PolicyCase{"ConsoleDidNotClose", false, {kStays}, {}, false, false, 1, 1, 0,
                   L"The Bat! hat sich auf die Bitte hin nicht beendet"},
        // Unattended: every minute for ten minutes, nobody asked, then the day is skipped.
        PolicyCase{"UnattendedSkipsAfterTenMinutes", true, {kQuestion}, {}, false, false, 11, 0, 10 * kMinute,
                   L"Das Backup wurde ausgelassen: The Bat! war nach 10 Minuten noch ge\u00f6ffnet (" + kQuestionText +
                       L")."},
        PolicyCase{"UnattendedClosesInTheFifthMinute", true, {kHung, kHung, kQuestion, kQuestion, kStays, kClosed}, {},
                   true, true, 6, 0, 5 * kMinute, L""},
        // Gone between two requests: it closed for the run all the same, and comes back after it.
        PolicyCase{"UnattendedGoneMeanwhile", true, {kStaysNamed, kNotRunning}, {}, true, true, 2, 0, kMinute, L""},
        PolicyCase{"WindowGoneWhileTheBoxWasOpen", false, {kStaysNamed, kNotRunning}, {true}, true, true, 2, 1, 0,
                   L""}),
    [](const ::testing::TestParamInfo<PolicyCase>& row) { return std::string(row.param.name); });

// Passes the same closed record twice and expects one start in the journal, so a repeated call is
// harmless. The record with closedByUs false adds no entry. No value returned means there is
// nothing to tell the user.
TEST(StartAgain, OnlyWhatThisOperationClosedAndOnlyOnce) {
  Journal journal;
  FakeMailClient client(journal);
  MailClientClosing notClosed{true, false, L"", L""};
  EXPECT_EQ(StartAgainAfter(notClosed, client, Lookup()), std::nullopt);
  MailClientClosing closed{true, true, L"C:\\The Bat!\\thebat.exe", L""};
  EXPECT_EQ(StartAgainAfter(closed, client, Lookup()), std::nullopt);
  EXPECT_EQ(StartAgainAfter(closed, client, Lookup()), std::nullopt);
  EXPECT_EQ(journal, Keys{L"start thebat C:\\The Bat!\\thebat.exe"});
}

struct StartCase {
  const char* name;
  mailclient::StartResult::Status status;
  const wchar_t* systemReason;
  std::wstring said;  // empty: nothing to say
};

class StartAgainFailure : public ::testing::TestWithParam<StartCase> {};

// A start that fails yields a sentence for the user, with the cause in brackets; the Started row
// yields none.
TEST_P(StartAgainFailure, LeavesItClosedAndSaysWhy) {
  const StartCase& c = GetParam();
  Journal journal;
  FakeMailClient client(journal);
  client.startResult = {c.status, c.systemReason};
  MailClientClosing closed{true, true, L"C:\\The Bat!\\thebat.exe", L""};
  const std::optional<std::wstring> said = StartAgainAfter(closed, client, Lookup());
  // value_or lets the table write "no message" as an empty string.
  EXPECT_EQ(said.value_or(L""), c.said);
}

// The two halves enclose the cause: a built-in text for NoShell and NoProgram, the system's own
// words for Failed.
const std::wstring kNotRestarted = L"The Bat! wurde daf\u00fcr geschlossen und lie\u00df sich nicht wieder starten (";
const std::wstring kYourself = L"). Bitte starten Sie es selbst.";

INSTANTIATE_TEST_SUITE_P(
    Results, StartAgainFailure,
    ::testing::Values(
        StartCase{"Started", mailclient::StartResult::Status::Started, L"", L""},
        StartCase{"NoShell", mailclient::StartResult::Status::NoShell, L"",
                  kNotRestarted + L"es gibt keinen Desktop, der es mit Ihren normalen Rechten starten k\u00f6nnte" +
                      kYourself},
        StartCase{"NoProgram", mailclient::StartResult::Status::NoProgram, L"",
                  kNotRestarted + L"das System nannte seine Programmdatei nicht" + kYourself},
        StartCase{"Refused", mailclient::StartResult::Status::Failed, L"Zugriff verweigert",
                  kNotRestarted + L"Zugriff verweigert" + kYourself}),
    [](const ::testing::TestParamInfo<StartCase>& row) { return std::string(row.param.name); });

// The whole command: what the user sees and what is written when The Bat! stays open.
TEST(BackupRunMailClient, AWindowRunThatTheUserCancelsWritesNothing) {
  RunRig rig;
  rig.mail.closes = {kQuestion};
  rig.mail.retries = {true, false};
  BackupCommand command = rig.Command();
  EXPECT_FALSE(command.bck_saveClick());
  EXPECT_EQ(rig.mail.closeCount, 2u);
  // Where gives -1 for an entry that is not in the journal, so these four lines show that no step
  // of the backup or restart was reached.
  EXPECT_EQ(rig.Where(L"mkdir"), -1);
  EXPECT_EQ(rig.Where(L"pack"), -1);
  EXPECT_EQ(rig.Where(L"export"), -1);
  EXPECT_EQ(rig.Where(L"start thebat"), -1);
  EXPECT_TRUE(rig.Catalogue().empty());
  EXPECT_EQ(command.LastReport().outcome, history::RunOutcome::Cancelled);
  EXPECT_EQ(command.LastReport().setFolder, L"");
  EXPECT_NE(command.LastReport().reason.find(kQuestionText), std::wstring::npos);
  // The box says why: the question of The Bat!'s own.
  EXPECT_NE(rig.Where(L"retry? MAILCLIENT_STILL_OPEN:The Bat! ist noch ge\u00f6ffnet"), -1);
}

TEST(BackupRunMailClient, AnUnattendedRunSkipsTheDayAfterTenMinutesWithoutAsking) {
  RunRig rig;
  // bAutoBackup makes this the unattended run, which writes to AutoDir; that folder is entered in
  // the fake file system as existing.
  rig.state.AutoDir = rig.base;
  rig.files.folders.insert(rig.base);
  rig.state.bAutoBackup = true;
  rig.mail.closes = {kStays};
  BackupCommand command = rig.Command();
  EXPECT_FALSE(command.bck_saveClick());
  EXPECT_EQ(rig.mail.closeCount, 11u);
  EXPECT_EQ(rig.mail.retryCount, 0u);
  EXPECT_EQ(rig.clock.pausedMs, 10 * kMinute);
  EXPECT_EQ(rig.Where(L"mkdir"), -1);
  EXPECT_EQ(command.LastReport().outcome, history::RunOutcome::Skipped);
  EXPECT_NE(command.LastReport().reason.find(L"nach 10 Minuten noch ge\u00f6ffnet"), std::wstring::npos);
}

TEST(BackupRunMailClient, TheBatClosedForTheRunStartsAgainOnceTheSetIsWrittenBeforeTheNotice) {
  RunRig rig;
  rig.mail.closes = {kClosed};
  rig.Command().bck_saveClick();
  const long started = rig.Where(L"start thebat C:\\The Bat!\\thebat.exe");
  // Must stop the test here: a missing start would be -1 and pass the "before the toast"
  // comparison below.
  ASSERT_NE(started, -1);
  EXPECT_GT(started, rig.Where(L"export"));
  EXPECT_LT(started, rig.Where(L"toast"));
  EXPECT_EQ(rig.Catalogue(), Keys{L"14_12_2025#10_48_05"});
}

TEST(BackupRunMailClient, NotRunningBeforeIsNotStarted) {
  RunRig rig;
  rig.Command().bck_saveClick();
  EXPECT_EQ(rig.Where(L"start thebat"), -1);
}

TEST(BackupRunMailClient, AFailedRunStartsItAgainToo) {
  RunRig rig;
  rig.mail.closes = {kClosed};
  // Breaks the run in the middle of packing, after The Bat! has been closed.
  rig.archiver.duringPack = [](const std::wstring& archive) {
    if (archive.ends_with(L"TB_Prog.zip")) throw std::runtime_error("disk gone");
  };
  rig.Command().bck_saveClick();
  const long started = rig.Where(L"start thebat");
  ASSERT_NE(started, -1);
  // The restart comes before the error box, so The Bat! is not kept closed while the box waits for
  // an answer. A missing box would be -1 and fail here.
  EXPECT_LT(started, rig.Where(L"box Exception: disk gone"));
}

// A failed restart does not spoil the backup: the command still returns true and the outcome stays
// Completed, while the report's reason and a box after the toast carry the message.
TEST(BackupRunMailClient, ItsLastMessageSaysWhenTheBatCouldNotBeStartedAgain) {
  RunRig rig;
  rig.mail.closes = {kClosed};
  rig.mail.startResult = {mailclient::StartResult::Status::NoShell, L""};
  BackupCommand command = rig.Command();
  EXPECT_TRUE(command.bck_saveClick());
  const long said = rig.Where(L"box MAILCLIENT_NOT_RESTARTED:");
  ASSERT_NE(said, -1);
  EXPECT_GT(said, rig.Where(L"toast"));
  EXPECT_NE(command.LastReport().reason.find(L"lie\u00df sich nicht wieder starten"), std::wstring::npos);
  EXPECT_EQ(command.LastReport().outcome, history::RunOutcome::Completed);
}

}  // namespace
}  // namespace brv::backup::test
