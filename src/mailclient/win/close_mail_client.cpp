#include "mailclient/win/close_mail_client.hpp"

#include <windows.h>

#include "win/unique_handle.hpp"

namespace brv::mailclient {

namespace {
constexpr wchar_t kMainWindowClass[] = L"TMailerForm";
constexpr UINT kCloseLimitMs = 10000;
// The Bat! still writes its files after its window has gone; packing must wait for its end.
constexpr DWORD kProcessEndWaitMs = 15000;
// Termination is asynchronous; the files are only free once the process has really gone.
constexpr DWORD kTerminationWaitMs = 5000;

win::UniqueKernelHandle OpenProcessFor(DWORD rights, DWORD processId) {
  return win::UniqueKernelHandle(::OpenProcess(rights, FALSE, processId));
}
}  // namespace

void CloseMailClient() {
  const HWND window = ::FindWindowW(kMainWindowClass, nullptr);
  if (window == nullptr) return;
  // Taken before the request: once the window has gone, it no longer names its process.
  DWORD processId = 0;
  ::GetWindowThreadProcessId(window, &processId);
  // Each step asks only for the right it uses, so that one refused right costs only its step.
  win::UniqueKernelHandle waitable;
  if (processId != 0) waitable = OpenProcessFor(SYNCHRONIZE, processId);

  // The answer is of no interest: only whether the window is gone afterwards counts.
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, kCloseLimitMs, &answer);
  if (!::IsWindow(window)) {
    if (waitable) ::WaitForSingleObject(waitable.get(), kProcessEndWaitMs);
    return;
  }

  if (processId == 0) return;
  win::UniqueKernelHandle terminable = OpenProcessFor(PROCESS_TERMINATE, processId);
  if (!terminable) return;  // Not ours to end; the backup will meet its locked files.
  if (::TerminateProcess(terminable.get(), 0) && waitable) ::WaitForSingleObject(waitable.get(), kTerminationWaitMs);
}

}  // namespace brv::mailclient
