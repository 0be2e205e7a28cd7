#include "backup/win/progress_step.hpp"

#include <windows.h>

namespace brv::backup {

namespace {

constexpr wchar_t kCaption[] = L"  Brimvault-Backup-Status";

}  // namespace

void ShowProgressStep(ui::Window& progressWindow, const std::wstring& step) {
  progressWindow.SetCaption(L"step_label", step);
  const std::wstring caption = step.empty() ? std::wstring(kCaption) : std::wstring(kCaption) + L" \u2013 " + step;
  ::SetWindowTextW(progressWindow.hwnd(), caption.c_str());
}

}  // namespace brv::backup
