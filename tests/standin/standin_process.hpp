#pragma once
// Starts the thebat.exe stand-in for a test and ends it again if the test left it running.
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

namespace brv::testing {

// Build paths are Unix paths; Wine shows the root file system as drive Z:.
inline std::wstring HostPathToWindows(const std::string& hostPath) {
  std::wstring path(hostPath.begin(), hostPath.end());
  if (!path.empty() && path.front() == L'/') {
    for (auto& c : path) {
      if (c == L'/') c = L'\\';
    }
    path.insert(0, L"Z:");
  }
  return path;
}

inline std::wstring StandinExePath() { return HostPathToWindows(BRV_STANDIN_EXE); }

class StandinProcess {
 public:
  // Starts the stand-in with the given arguments and waits until its main window exists.
  explicit StandinProcess(const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + StandinExePath() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
      return;
    }
    ::CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = info.dwProcessId;
    // A loaded machine can take long to start a process in a fresh prefix: allow a minute.
    for (int i = 0; i < 1200 && !HasWindow(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A window that exists may not yet be served: a stand-in that has not reached its message
    // loop would count as hung and be ended. One that is to freeze is never served.
    if (arguments.find(L"--freeze") == std::wstring::npos) AnswersMessages();
  }
  StandinProcess(const StandinProcess&) = delete;
  StandinProcess& operator=(const StandinProcess&) = delete;
  ~StandinProcess() {
    if (process_ == nullptr) return;
    if (::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
      ::TerminateProcess(process_, 99);
      ::WaitForSingleObject(process_, 5000);
    }
    ::CloseHandle(process_);
  }

  bool started() const { return process_ != nullptr; }
  DWORD ProcessId() const { return processId_; }

  bool HasWindow() const {
    HWND window = ::FindWindowW(L"TMailerForm", nullptr);
    DWORD owner = 0;
    if (window) ::GetWindowThreadProcessId(window, &owner);
    return window != nullptr && owner == processId_;
  }

  // Whether the stand-in's window procedure handles a message within a minute.
  bool AnswersMessages() const {
    HWND window = ::FindWindowW(L"TMailerForm", nullptr);
    DWORD_PTR answer = 0;
    return window != nullptr &&
           ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer) != 0;
  }

  // The exit code once the process has ended within the wait, else STILL_ACTIVE.
  DWORD ExitCode(DWORD waitMs = 5000) const {
    ::WaitForSingleObject(process_, waitMs);
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(process_, &code);
    return code;
  }

 private:
  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
};

}  // namespace brv::testing
