/*
 * Checks owners of system resources against the system itself: a mutex released at the end of a
 * scope, a string with a NUL inside, and the two handles of a started process.
 */
#include "win/unique_handle.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace brv::win {
namespace {

// What another thread finds when it asks for the mutex without waiting.
DWORD TryFromAnotherThread(HANDLE mutex) {
  DWORD waited = WAIT_FAILED;
  // A thread that owns a mutex can take it again without blocking, so the holder asking for itself
  // would prove nothing.
  std::thread other([&] {
    waited = ::WaitForSingleObject(mutex, 0);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) ::ReleaseMutex(mutex);
  });
  other.join();
  return waited;
}

TEST(MutexOwnership, IsGivenBackWhenItGoesNotLeftAbandoned) {
  const UniqueKernelHandle mutex(::CreateMutexW(nullptr, FALSE, nullptr));
  ASSERT_TRUE(mutex);
  ASSERT_EQ(::WaitForSingleObject(mutex.get(), 0), WAIT_OBJECT_0);
  {
    const MutexOwnership held(mutex.get());
    EXPECT_EQ(TryFromAnotherThread(mutex.get()), static_cast<DWORD>(WAIT_TIMEOUT));
  }
  // The first thread is still running, so a mutex left unreleased would give WAIT_TIMEOUT here.
  EXPECT_EQ(TryFromAnotherThread(mutex.get()), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST(UniqueBstr, KeepsTheWholeTextAlsoPastANul) {
  // The length is given because the constructor would otherwise stop at the NUL and keep just "a".
  const std::wstring text(L"a\0b", 3);
  const UniqueBstr owned = MakeBstr(text);
  ASSERT_TRUE(owned);
  EXPECT_EQ(BstrText(owned.get()), text);
  EXPECT_EQ(BstrText(nullptr), L"");
}

TEST(ProcessHandles, OwnBothHandlesOfAStartedProcess) {
  // A writable array, because CreateProcessW may change the command line in place.
  wchar_t command[] = L"cmd.exe /c exit 7";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, &info));
  const ProcessHandles started(info);
  EXPECT_EQ(started.process.get(), info.hProcess);
  EXPECT_EQ(started.thread.get(), info.hThread);
  ASSERT_EQ(::WaitForSingleObject(started.process.get(), 60000), WAIT_OBJECT_0);
  DWORD exitCode = 0;
  ASSERT_TRUE(::GetExitCodeProcess(started.process.get(), &exitCode));
  EXPECT_EQ(exitCode, 7u);
}

}  // namespace
}  // namespace brv::win
