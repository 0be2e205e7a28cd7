#include "mailclient/win/close_mail_client.hpp"

#include <windows.h>

#include "win/unique_handle.hpp"

namespace brv::mailclient {

namespace {
constexpr wchar_t kMainWindowClass[] = L"TMailerForm";
constexpr UINT kCloseLimitMs = 10000;
// Termination is asynchronous; the files are only free once the process has really gone.
constexpr DWORD kTerminationWaitMs = 5000;
}  // namespace

void CloseMailClient() {
  const HWND window = ::FindWindowW(kMainWindowClass, nullptr);
  if (window == nullptr) return;

  // The answer is of no interest: only whether the window is gone afterwards counts.
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, kCloseLimitMs, &answer);
  if (!::IsWindow(window)) return;

  DWORD processId = 0;
  ::GetWindowThreadProcessId(window, &processId);
  if (processId == 0) return;
  win::UniqueKernelHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
  if (!process) return;  // Not ours to end; the backup will meet its locked files.
  if (::TerminateProcess(process.get(), 0)) ::WaitForSingleObject(process.get(), kTerminationWaitMs);
}

}  // namespace brv::mailclient
