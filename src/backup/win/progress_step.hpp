#pragma once
// The step an operation is at, in the progress window between its bars and in its caption, which
// the taskbar button shows while the main window is hidden.
#include <string>

#include "ui/window.hpp"

namespace brv::backup {

// `step` empty: no step, and the window's own caption.
void ShowProgressStep(ui::Window& progressWindow, const std::wstring& step);

}  // namespace brv::backup
