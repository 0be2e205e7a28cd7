/*
 * Runs the shell's folder dialog. Execute passes its own object as the callback's data, so that
 * the callback can preselect the stored folder; a confirmed choice replaces that folder and so
 * becomes the next preset.
 */
#include "backup/win/folder_browser.hpp"

#include <shlobj.h>

#include "win/unique_handle.hpp"

namespace brv::backup {

int CALLBACK FolderBrowser::Callback(HWND dialog, UINT message, LPARAM, LPARAM data) {
  const auto* self = reinterpret_cast<const FolderBrowser*>(data);
  if (message == BFFM_INITIALIZED && !self->folder_.empty()) {
    ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(self->folder_.c_str()));
  }
  return 0;
}

bool FolderBrowser::Execute() {
  // The new dialog style needs COM initialised on this thread.
  win::ComApartment com;
  BROWSEINFOW info{};
  info.hwndOwner = owner_ ? owner_() : nullptr;
  info.lpszTitle = statusLine_.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = &FolderBrowser::Callback;
  info.lParam = reinterpret_cast<LPARAM>(this);
  win::UniqueCoTaskMem chosen(::SHBrowseForFolderW(&info));
  // Cancelling gives a null item list, and folder_ keeps its earlier value.
  if (!chosen) return false;
  wchar_t path[MAX_PATH] = {};
  if (!::SHGetPathFromIDListW(static_cast<PCIDLIST_ABSOLUTE>(chosen.get()), path)) return false;
  folder_ = path;
  return true;
}

}  // namespace brv::backup
