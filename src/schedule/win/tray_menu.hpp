#pragma once
// The menu of the notification-area icon: shown at the pointer, answered before it returns.
#include <windows.h>

#include <string>
#include <vector>

namespace brv::schedule {

// An entry without text is a separator.
struct TrayMenuEntry {
  UINT id;
  std::wstring text;
  bool enabled = true;
};

// Shows the entries as a popup menu of `owner` at the pointer, the first one as the default
// (bold) entry; returns the id of the entry picked, or 0 when the menu was dismissed.
UINT ShowTrayMenu(HWND owner, const std::vector<TrayMenuEntry>& entries);

}  // namespace brv::schedule
