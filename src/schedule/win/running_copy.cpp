#include "schedule/win/running_copy.hpp"

namespace brv::schedule {

UINT ShowRunningCopyMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"Brimvault.ShowRunningCopy");
  return message;
}

void AskRunningCopyToShow() {
  ::AllowSetForegroundWindow(ASFW_ANY);
  // The message carries no data: any window that does not know it ignores it.
  ::PostMessageW(HWND_BROADCAST, ShowRunningCopyMessage(), 0, 0);
}

}  // namespace brv::schedule
