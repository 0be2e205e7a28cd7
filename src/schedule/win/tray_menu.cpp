#include "schedule/win/tray_menu.hpp"

#include "win/unique_handle.hpp"

namespace brv::schedule {

UINT ShowTrayMenu(HWND owner, const std::vector<TrayMenuEntry>& entries) {
  const win::UniqueMenu owned(::CreatePopupMenu());
  HMENU menu = owned.get();
  if (!menu) return 0;
  for (const TrayMenuEntry& entry : entries) {
    if (entry.text.empty()) {
      ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    ::AppendMenuW(menu, MF_STRING | (entry.enabled ? MF_ENABLED : MF_GRAYED), entry.id, entry.text.c_str());
  }
  if (!entries.empty()) ::SetMenuDefaultItem(menu, entries.front().id, FALSE);
  POINT at{};
  ::GetCursorPos(&at);
  // Without the foreground the menu would not close when the user clicks elsewhere, and the
  // posted message lets it close properly on the next click.
  ::SetForegroundWindow(owner);
  const UINT picked = static_cast<UINT>(::TrackPopupMenuEx(
      menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_BOTTOMALIGN | TPM_RIGHTALIGN, at.x, at.y, owner, nullptr));
  ::PostMessageW(owner, WM_NULL, 0, 0);
  return picked;
}

}  // namespace brv::schedule
