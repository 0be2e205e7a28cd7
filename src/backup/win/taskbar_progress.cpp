/*
 * Drives the taskbar button's progress through ITaskbarList3. If the object cannot be created or
 * HrInit fails, taskbar_ stays empty and SetProgress does nothing.
 */
#include "backup/win/taskbar_progress.hpp"

namespace brv::backup {

WindowsTaskbarProgress::WindowsTaskbarProgress(HWND window) : window_(window) {
  if (FAILED(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, __uuidof(ITaskbarList3),
                                taskbar_.put_void())) ||
      !taskbar_ || FAILED(taskbar_->HrInit())) {
    taskbar_.reset();
  }
}

void WindowsTaskbarProgress::SetProgress(int value, int maximum) {
  if (!taskbar_) return;
  // Negative values end here too, so value is positive when it is cast to unsigned below.
  if (value <= 0) {
    taskbar_->SetProgressState(window_, TBPF_NOPROGRESS);
    return;
  }
  taskbar_->SetProgressState(window_, TBPF_NORMAL);
  taskbar_->SetProgressValue(window_, static_cast<ULONGLONG>(value), static_cast<ULONGLONG>(maximum));
}

}  // namespace brv::backup
