#include "mailclient/win/close_mail_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "mailclient/win/start_mail_client.hpp"
#include "standin_process.hpp"

namespace brv::mailclient {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::seconds;
constexpr DWORD kClosedNormally = 3;  // the stand-in's own exit code

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

bool EndsWithNoCase(const std::wstring& text, const std::wstring& end) {
  if (text.size() < end.size()) return false;
  return ::CompareStringOrdinal(text.c_str() + text.size() - end.size(), static_cast<int>(end.size()), end.c_str(),
                                static_cast<int>(end.size()), TRUE) == CSTR_EQUAL;
}

// The stand-in's own windows besides its main window: its question, once asked.
int QuestionBoxesOf(DWORD processId) {
  struct Count {
    DWORD process;
    int boxes = 0;
  } count{processId};
  ::EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& c = *reinterpret_cast<Count*>(param);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        wchar_t name[16] = {};
        ::GetClassNameW(window, name, 16);
        if (owner == c.process && ::IsWindowVisible(window) && lstrcmpW(name, L"#32770") == 0) ++c.boxes;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count.boxes;
}

TEST(CloseMailClient, ReturnsAtOnceWhenTheBatIsNotRunning) {
  ASSERT_EQ(::FindWindowW(L"TMailerForm", nullptr), nullptr);
  EXPECT_FALSE(MailClientRunning());
  const auto start = Clock::now();
  EXPECT_EQ(CloseMailClient().state, CloseState::NotRunning);
  EXPECT_LT(SecondsSince(start), 2.0);
}

TEST(CloseMailClient, AWindowThatClosesIsClosedAndNamesItsProgram) {
  testing::StandinProcess theBat(L"--on-close=close");
  ASSERT_TRUE(theBat.HasWindow());
  EXPECT_TRUE(MailClientRunning());
  const CloseOutcome outcome = CloseMailClient();
  EXPECT_EQ(outcome.state, CloseState::Closed);
  EXPECT_TRUE(EndsWithNoCase(outcome.program, L"\\thebat.exe")) << outcome.program;
  EXPECT_FALSE(theBat.HasWindow());
  EXPECT_EQ(theBat.ExitCode(), kClosedNormally);
}

// The window goes at once, the process two seconds later: the files are free only then.
TEST(CloseMailClient, WaitsForTheProcessThatOutlivesItsWindow) {
  testing::StandinProcess theBat(L"--on-close=close --linger=2000");
  ASSERT_TRUE(theBat.HasWindow());
  const auto start = Clock::now();
  EXPECT_EQ(CloseMailClient().state, CloseState::Closed);
  EXPECT_GE(SecondsSince(start), 1.5);
  EXPECT_EQ(theBat.ExitCode(0), kClosedNormally);
}

// Finishing what it does first, within the wait: closed, on its own.
TEST(CloseMailClient, AWindowThatClosesAFewSecondsLaterIsWaitedFor) {
  testing::StandinProcess theBat(L"--on-close=after:3000");
  ASSERT_TRUE(theBat.HasWindow());
  EXPECT_EQ(CloseMailClient().state, CloseState::Closed);
  EXPECT_EQ(theBat.ExitCode(), kClosedNormally);
}

// Whatever keeps it open, The Bat! is never ended: it keeps running, and says why.
TEST(CloseMailClient, AWindowThatIgnoresTheRequestStaysOpenAndRunning) {
  testing::StandinProcess theBat(L"--on-close=ignore");
  ASSERT_TRUE(theBat.HasWindow());
  const auto start = Clock::now();
  const CloseOutcome outcome = CloseMailClient();
  EXPECT_GE(SecondsSince(start), 9.5) << "the whole wait";
  EXPECT_EQ(outcome.state, CloseState::StillOpen);
  EXPECT_EQ(outcome.reason, StillOpenReason::DidNotClose);
  EXPECT_TRUE(theBat.HasWindow());
  EXPECT_EQ(theBat.ExitCode(0), STILL_ACTIVE);
}

// Like an unsaved draft: its question stays open, and asking again adds no second one.
TEST(CloseMailClient, AQuestionOfItsOwnKeepsItOpenAndIsSaid) {
  testing::StandinProcess theBat(L"--on-close=ask");
  ASSERT_TRUE(theBat.HasWindow());
  const CloseOutcome first = CloseMailClient();
  EXPECT_EQ(first.state, CloseState::StillOpen);
  EXPECT_EQ(first.reason, StillOpenReason::QuestionOpen);
  const CloseOutcome second = CloseMailClient();
  EXPECT_EQ(second.state, CloseState::StillOpen);
  EXPECT_EQ(second.reason, StillOpenReason::QuestionOpen);
  EXPECT_EQ(QuestionBoxesOf(theBat.ProcessId()), 1);
  EXPECT_EQ(theBat.ExitCode(0), STILL_ACTIVE);
}

// Busy with the request for good: the system finds it hung within the wait.
TEST(CloseMailClient, AWindowStuckInTheRequestIsNotRespondingAndKeepsRunning) {
  testing::StandinProcess theBat(L"--on-close=hang");
  ASSERT_TRUE(theBat.HasWindow());
  const CloseOutcome outcome = CloseMailClient();
  EXPECT_EQ(outcome.state, CloseState::StillOpen);
  EXPECT_EQ(outcome.reason, StillOpenReason::NotResponding);
  EXPECT_EQ(theBat.ExitCode(0), STILL_ACTIVE);
}

TEST(CloseMailClient, AHungWindowIsSaidAtOnceAndKeepsRunning) {
  testing::StandinProcess theBat(L"--freeze");
  ASSERT_TRUE(theBat.HasWindow());
  // The system calls a thread hung once it has handled no message for five seconds.
  std::this_thread::sleep_for(seconds(6));
  const auto start = Clock::now();
  const CloseOutcome outcome = CloseMailClient();
  EXPECT_LT(SecondsSince(start), 5.0);
  EXPECT_EQ(outcome.state, CloseState::StillOpen);
  EXPECT_EQ(outcome.reason, StillOpenReason::NotResponding);
  EXPECT_EQ(theBat.ExitCode(0), STILL_ACTIVE);
}

TEST(StartMailClient, WithoutAFullProgramPathNothingIsStarted) {
  EXPECT_EQ(StartMailClient(L"").status, StartResult::Status::NoProgram);
  EXPECT_EQ(StartMailClient(L"thebat.exe").status, StartResult::Status::NoProgram);
}

// Through the desktop shell where there is one; where there is none, it says so and starts
// nothing itself while this process is elevated.
TEST(StartMailClient, StartsTheProgramOrSaysWhyNot) {
  ASSERT_FALSE(MailClientRunning());
  const StartResult result = StartMailClient(testing::StandinExePath());
  ::testing::Test::RecordProperty("started", result.status == StartResult::Status::Started ? "yes" : "no");
  std::printf("start: %d, elevated: %d\n", static_cast<int>(result.status), ProcessElevated() ? 1 : 0);
  if (result.status == StartResult::Status::Started) {
    bool up = false;
    for (int i = 0; i < 1200 && !up; ++i) {
      up = MailClientRunning();
      if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(up) << "started, and its window came";
    EXPECT_EQ(CloseMailClient().state, CloseState::Closed);
  } else {
    EXPECT_TRUE(result.status == StartResult::Status::NoShell ||
                (result.status == StartResult::Status::Failed && !result.systemReason.empty()));
    EXPECT_FALSE(MailClientRunning());
  }
}

}  // namespace
}  // namespace brv::mailclient
