#pragma once
// The step an operation is at, in the progress window's title row and in its caption, which the
// taskbar button shows while the main window is hidden.
#include <string>

#include "ui/window.hpp"

namespace brv::backup {

// `step` empty: the window's own title and caption come back.
void ShowProgressStep(ui::Window& progressWindow, const std::wstring& step);

}  // namespace brv::backup
