#include "registry/win/run_and_wait.hpp"

#include <windows.h>

#include "registry/reg_text.hpp"
#include "win/system.hpp"
#include "win/unique_handle.hpp"
#include "win/win_error.hpp"

namespace brv::registry {

namespace {
constexpr DWORD kPollMs = 50;
}  // namespace

void StartHiddenAndWait(const std::wstring& program, const std::wstring& arguments) {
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
  while (::WaitForSingleObject(process.get(), kPollMs) == WAIT_TIMEOUT) win::ProcessPendingMessages();
}

void RunAndWait(const std::wstring& program, const std::wstring& arguments) {
  try {
    StartHiddenAndWait(program, arguments);
  } catch (const win::WinError& error) {
    ::MessageBoxW(::GetActiveWindow(), win::SystemMessage(error.code()).c_str(), L"Brimvault", MB_OK);
  }
}

}  // namespace brv::registry
