#include "registry/win/run_and_wait.hpp"

#include "registry/reg_text.hpp"
#include "win/system.hpp"
#include "win/unique_handle.hpp"
#include "win/win_error.hpp"

namespace brv::registry {

namespace {
constexpr DWORD kPollMs = 50;
constexpr DWORD kEndWaitMs = 5000;
}  // namespace

std::optional<DWORD> StartHiddenAndWait(const std::wstring& program, const std::wstring& arguments, DWORD limitMs) {
  // The program is named by its full path and gets its arguments directly: no shell reads the
  // line, so no character in a path can turn into a command.
  std::wstring commandLine = QuoteArgument(program) + L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &info)) {
    win::ThrowLastError(L"Starting " + program);
  }
  win::UniqueKernelHandle process(info.hProcess);
  win::UniqueKernelHandle thread(info.hThread);
  const ULONGLONG deadline = ::GetTickCount64() + limitMs;
  while (::WaitForSingleObject(process.get(), kPollMs) == WAIT_TIMEOUT) {
    if (::GetTickCount64() >= deadline) {
      // A tool that hangs must not hold the run forever, nor write on after it was given up.
      ::TerminateProcess(process.get(), ERROR_TIMEOUT);
      ::WaitForSingleObject(process.get(), kEndWaitMs);
      return std::nullopt;
    }
    win::ProcessPendingMessages();
  }
  DWORD exitCode = 0;
  if (!::GetExitCodeProcess(process.get(), &exitCode)) return std::nullopt;
  return exitCode;
}

std::optional<DWORD> RunAndWait(const std::wstring& program, const std::wstring& arguments) {
  try {
    return StartHiddenAndWait(program, arguments);
  } catch (const win::WinError& error) {
    ::MessageBoxW(::GetActiveWindow(), win::SystemMessage(error.code()).c_str(), L"Brimvault", MB_OK);
    return std::nullopt;
  }
}

}  // namespace brv::registry
