// Starts the real brimvault.exe: a second copy must end at once while the first keeps running,
// and the program file carries its version.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/win/version_info.hpp"

namespace {

const std::wstring kProgram = BRV_PROGRAM_PATH;

struct Process {
  PROCESS_INFORMATION info{};
  bool Start(const std::wstring& args = L"") {
    std::wstring commandLine = L"\"" + kProgram + L"\" " + args;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    return CreateProcessW(kProgram.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info) != 0;
  }
  bool EndedWithin(DWORD ms) const { return WaitForSingleObject(info.hProcess, ms) == WAIT_OBJECT_0; }
  DWORD ExitCode() const {
    DWORD code = 1234;
    GetExitCodeProcess(info.hProcess, &code);
    return code;
  }
  ~Process() {
    if (info.hProcess) {
      TerminateProcess(info.hProcess, 0);
      WaitForSingleObject(info.hProcess, 5000);
      CloseHandle(info.hProcess);
      CloseHandle(info.hThread);
    }
  }
};

// The first copy owns the mutex once its main window exists.
bool WaitForMainWindow(DWORD processId, DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 100) {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, nullptr, L"Brimvault")) != nullptr) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (owner == processId) return true;
    }
    Sleep(100);
  }
  return false;
}

TEST(ProgramProcess, SecondCopyEndsAtOnceWithExitCodeZero) {
  Process first;
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(WaitForMainWindow(first.info.dwProcessId, 30000));

  Process second;
  ASSERT_TRUE(second.Start());
  EXPECT_TRUE(second.EndedWithin(15000));
  EXPECT_EQ(second.ExitCode(), 0u);
  EXPECT_FALSE(WaitForMainWindow(second.info.dwProcessId, 200));
  EXPECT_FALSE(first.EndedWithin(0)) << "the first copy must go on unaffected";
}

TEST(ProgramProcess, FileVersionReadsFromTheVersionResource) {
  EXPECT_EQ(brv::GetFileVersionText(kProgram), L"2.0.0.12");
  // A file without a version resource gives no text rather than a wrong one.
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring plain = std::wstring(temp) + L"brv-no-version.txt";
  HANDLE file = CreateFileW(plain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_EQ(brv::GetFileVersionText(plain), L"");
  DeleteFileW(plain.c_str());
  EXPECT_EQ(brv::GetFileVersionText(L"C:\\no\\such\\file.exe"), L"");
}

}  // namespace
