#pragma once
// Dir_Dialog: the main window's one folder browser. Every command that asks for a folder uses
// it; each sets its status line and preset folder, or keeps those of the previous use.
#include <windows.h>

#include <functional>
#include <string>

#include "common/folder_picker.hpp"

namespace brv {

class TDirDialog : public FolderPicker {
 public:
  // `owner` is asked for the window at each use, since the main window may be hidden then.
  explicit TDirDialog(std::function<HWND()> owner) : owner_(std::move(owner)) {}

  void SetStatusLine(const std::wstring& text) override { statusLine_ = text; }
  // The folder the dialog starts at; after a confirmed choice, the chosen folder.
  void SetFolder(const std::wstring& folder) override { folder_ = folder; }

  // Shows the dialog; a confirmed folder of the file system, with the name the shell shows for it.
  std::optional<Choice> Choose() override;

 private:
  static int CALLBACK Callback(HWND dialog, UINT message, LPARAM lparam, LPARAM data);

  std::function<HWND()> owner_;
  std::wstring statusLine_;
  std::wstring folder_;
};

}  // namespace brv
