#pragma once
// Progress on the program's taskbar button through the shell's taskbar-list interface.
#include <windows.h>
#include <shobjidl.h>

#include "backup/backup_ports.hpp"
#include "win/unique_handle.hpp"

namespace brv::backup {

class WindowsTaskbarProgress : public TaskbarProgress {
 public:
  // `window` owns the taskbar button. Without the shell's interface (an old or a stripped-down
  // shell) the progress is simply not shown.
  explicit WindowsTaskbarProgress(HWND window);

  // 0 takes the indicator off the button instead of leaving an empty bar on it.
  void SetProgress(int value, int maximum) override;

  bool Available() const { return static_cast<bool>(taskbar_); }

 private:
  win::ComApartment com_;
  HWND window_;
  win::ComPtr<ITaskbarList3> taskbar_;
};

}  // namespace brv::backup
