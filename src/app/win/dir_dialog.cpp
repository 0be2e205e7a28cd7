#include "app/win/dir_dialog.hpp"

#include <shellapi.h>
#include <shlobj.h>

#include "catalogue/catalogue_ports.hpp"
#include "win/unique_handle.hpp"

namespace brv {

int CALLBACK TDirDialog::Callback(HWND dialog, UINT message, LPARAM, LPARAM data) {
  const auto* self = reinterpret_cast<const TDirDialog*>(data);
  switch (message) {
    case BFFM_INITIALIZED:
      if (!self->folder_.empty()) {
        ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(self->folder_.c_str()));
      }
      return 0;
    case BFFM_VALIDATEFAILEDW:
      // A typed name that is no folder keeps the dialog open for another try.
      ::MessageBeep(MB_ICONWARNING);
      return 1;
    default:
      return 0;
  }
}

namespace {

// The name the shell shows for a folder: normally the folder's own name.
std::wstring ShellDisplayName(const std::wstring& folder) {
  SHFILEINFOW info{};
  if (::SHGetFileInfoW(folder.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME)) return info.szDisplayName;
  const std::wstring path = WithoutTrailingBackslash(folder);
  return path.substr(path.find_last_of(L"\\/") + 1);
}

}  // namespace

std::optional<FolderPicker::Choice> TDirDialog::Choose() {
  // The newer dialog style hosts shell views, which need OLE on this thread.
  const bool ole = SUCCEEDED(::OleInitialize(nullptr));
  BROWSEINFOW info{};
  info.hwndOwner = owner_ ? owner_() : nullptr;
  // The status line stands above the folder tree: the status area of the older style is not
  // shown together with the edit box and the newer style.
  info.lpszTitle = statusLine_.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX | BIF_VALIDATE;
  info.lpfn = &TDirDialog::Callback;
  info.lParam = reinterpret_cast<LPARAM>(this);
  win::UniqueCoTaskMem chosen(::SHBrowseForFolderW(&info));
  bool confirmed = false;
  if (chosen) {
    wchar_t path[MAX_PATH] = {};
    if (::SHGetPathFromIDListW(static_cast<PCIDLIST_ABSOLUTE>(chosen.get()), path)) {
      folder_ = path;
      confirmed = true;
    }
  }
  if (ole) ::OleUninitialize();
  if (!confirmed) return std::nullopt;
  return Choice{folder_, ShellDisplayName(folder_)};
}

}  // namespace brv
