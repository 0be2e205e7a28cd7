#pragma once
// The main window's folder browser: each command sets its status line and preset folder, or
// keeps those of the previous use.
#include <windows.h>

#include <functional>
#include <string>

#include "backup/backup_ports.hpp"

namespace brv::backup {

class FolderBrowser : public FolderDialog {
 public:
  // `owner` is asked for the window at each use, since the main window may be hidden.
  explicit FolderBrowser(std::function<HWND()> owner) : owner_(std::move(owner)) {}

  void SetStatusLine(const std::wstring& text) override { statusLine_ = text; }
  void SetFolder(const std::wstring& folder) override { folder_ = folder; }
  std::wstring Folder() const override { return folder_; }
  bool Execute() override;

 private:
  static int CALLBACK Callback(HWND dialog, UINT message, LPARAM lparam, LPARAM data);

  std::function<HWND()> owner_;
  std::wstring statusLine_;
  std::wstring folder_;
};

}  // namespace brv::backup
