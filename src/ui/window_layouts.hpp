#pragma once
// The descriptions of the program's three windows.
#include "ui/control_description.hpp"
#include "ui/window_events.hpp"

namespace brv::ui {

// Colours the windows share.
inline constexpr COLORREF kLinkColour = RGB(53, 95, 132);
inline constexpr COLORREF kHoverColour = RGB(0, 0, 0);
inline constexpr COLORREF kWindowColour = RGB(243, 243, 243);

// Collapsed size of the main window and the height the backup list adds.
inline constexpr int kMainWidth = 522;
inline constexpr int kMainHeaderHeight = 235;  // bg_image
inline constexpr int kMainFooterHeight = 14;   // footer_img
inline constexpr int kBackupListHeight = 230;

WindowSpec MainWindowSpec(Ttb_formEvents& events);
WindowSpec SettingsWindowSpec(Text_formEvents& events);
WindowSpec ProgressWindowSpec(TfrmProgressEvents& events);

}  // namespace brv::ui
