#include "mailclient/win/close_mail_client.hpp"

#include <windows.h>

#include "win/system.hpp"
#include "win/unique_handle.hpp"

namespace brv::mailclient {

namespace {
constexpr wchar_t kMainWindowClass[] = L"TMailerForm";
constexpr ULONGLONG kCloseLimitMs = 10000;
// The Bat! still writes its files after its window has gone; packing must wait for its end.
constexpr ULONGLONG kProcessEndWaitMs = 15000;
constexpr DWORD kPollMs = 50;

struct QuestionSearch {
  HWND main;
  bool found = false;
};

BOOL CALLBACK FindQuestion(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<QuestionSearch*>(param);
  if (window == search.main || !::IsWindowVisible(window)) return TRUE;
  wchar_t className[16] = {};
  ::GetClassNameW(window, className, 16);
  if (::GetWindow(window, GW_OWNER) == search.main || lstrcmpW(className, L"#32770") == 0) {
    search.found = true;
    return FALSE;
  }
  return TRUE;
}

// A box or dialog of The Bat!'s own is open: it waits for the user, and a further request would
// only stack up behind it.
bool QuestionOpen(HWND window, DWORD threadId) {
  if (!::IsWindowEnabled(window)) return true;
  QuestionSearch search{window};
  ::EnumThreadWindows(threadId, &FindQuestion, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

StillOpenReason WhyStillOpen(HWND window, DWORD threadId) {
  if (::IsHungAppWindow(window)) return StillOpenReason::NotResponding;
  if (QuestionOpen(window, threadId)) return StillOpenReason::QuestionOpen;
  return StillOpenReason::DidNotClose;
}

std::wstring ProgramOf(HANDLE process) {
  if (!process) return {};
  std::wstring path(32768, L'\0');
  DWORD size = static_cast<DWORD>(path.size());
  if (!::QueryFullProcessImageNameW(process, 0, path.data(), &size)) return {};
  path.resize(size);
  return path;
}

// Waits while `waiting` holds, at most `limitMs`, letting this thread's windows work meanwhile.
template <typename Condition>
void WaitWhile(Condition waiting, ULONGLONG limitMs) {
  const ULONGLONG end = ::GetTickCount64() + limitMs;
  while (waiting() && ::GetTickCount64() < end) {
    win::ProcessPendingMessages();
    ::Sleep(kPollMs);
  }
}
}  // namespace

bool MailClientRunning() { return ::FindWindowW(kMainWindowClass, nullptr) != nullptr; }

CloseOutcome CloseMailClient() {
  const HWND window = ::FindWindowW(kMainWindowClass, nullptr);
  if (window == nullptr) return {CloseState::NotRunning, StillOpenReason::DidNotClose, {}};
  // Taken before the request: once the window has gone, it no longer names its process.
  DWORD processId = 0;
  const DWORD threadId = ::GetWindowThreadProcessId(window, &processId);
  win::UniqueKernelHandle process(
      ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) process = win::UniqueKernelHandle(::OpenProcess(SYNCHRONIZE, FALSE, processId));
  const std::wstring program = ProgramOf(process.get());

  if (::IsHungAppWindow(window)) return {CloseState::StillOpen, StillOpenReason::NotResponding, program};
  // Posted, not sent: a question The Bat! opens in answer must not hold this program's windows.
  if (!QuestionOpen(window, threadId)) ::PostMessageW(window, WM_CLOSE, 0, 0);
  WaitWhile([window] { return ::IsWindow(window) != FALSE; }, kCloseLimitMs);
  if (::IsWindow(window)) return {CloseState::StillOpen, WhyStillOpen(window, threadId), program};

  if (process) {
    WaitWhile([&process] { return ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT; }, kProcessEndWaitMs);
  }
  return {CloseState::Closed, StillOpenReason::DidNotClose, program};
}

}  // namespace brv::mailclient
