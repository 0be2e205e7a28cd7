#include "mailclient/win/close_mail_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "standin_process.hpp"

namespace brv::mailclient {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::seconds;
constexpr DWORD kClosedNormally = 3;  // the stand-in's own exit code
constexpr DWORD kTerminated = 0;      // the code CloseMailClient terminates with

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(CloseMailClient, ReturnsAtOnceWhenTheBatIsNotRunning) {
  ASSERT_EQ(::FindWindowW(L"TMailerForm", nullptr), nullptr);
  const auto start = Clock::now();
  CloseMailClient();
  EXPECT_LT(SecondsSince(start), 2.0);
}

TEST(CloseMailClient, AWindowThatClosesIsNotTerminated) {
  testing::StandinProcess theBat(L"--on-close=close");
  ASSERT_TRUE(theBat.HasWindow());
  CloseMailClient();
  EXPECT_FALSE(theBat.HasWindow());
  EXPECT_EQ(theBat.ExitCode(), kClosedNormally);
}

// The window goes at once, the process two seconds later: the files are free only then.
TEST(CloseMailClient, WaitsForTheProcessThatOutlivesItsWindow) {
  testing::StandinProcess theBat(L"--on-close=close --linger=2000");
  ASSERT_TRUE(theBat.HasWindow());
  const auto start = Clock::now();
  CloseMailClient();
  EXPECT_GE(SecondsSince(start), 1.5);
  EXPECT_EQ(theBat.ExitCode(0), kClosedNormally);
}

// The request has been handled once the window procedure returns, so there is nothing to wait for.
TEST(CloseMailClient, AWindowThatIgnoresTheRequestIsTerminated) {
  testing::StandinProcess theBat(L"--on-close=ignore");
  ASSERT_TRUE(theBat.HasWindow());
  CloseMailClient();
  EXPECT_EQ(theBat.ExitCode(), kTerminated);
}

// Like a question of its own left unanswered: the wait runs to its limit, then the process ends.
TEST(CloseMailClient, AWindowStillBusyWithTheRequestIsTerminatedAfterTheLimit) {
  testing::StandinProcess theBat(L"--on-close=hang");
  ASSERT_TRUE(theBat.HasWindow());
  const auto start = Clock::now();
  CloseMailClient();
  EXPECT_GE(SecondsSince(start), 9.5);
  EXPECT_EQ(theBat.ExitCode(), kTerminated);
}

TEST(CloseMailClient, AHungWindowIsTerminatedWithoutWaitingForTheLimit) {
  testing::StandinProcess theBat(L"--freeze");
  ASSERT_TRUE(theBat.HasWindow());
  // The system calls a thread hung once it has handled no message for five seconds.
  std::this_thread::sleep_for(seconds(6));
  const auto start = Clock::now();
  CloseMailClient();
  EXPECT_LT(SecondsSince(start), 5.0);
  EXPECT_EQ(theBat.ExitCode(), kTerminated);
}

}  // namespace
}  // namespace brv::mailclient
