#pragma once
// The main window's one folder browser. Every command that asks for a folder shares it: each
// sets its status line and the folder it starts at, or keeps those of the previous use.
#include <optional>
#include <string>

namespace brv {

class FolderPicker {
 public:
  struct Choice {
    std::wstring folder;       // as the browser returns it, normally without a trailing backslash
    std::wstring displayName;  // the name the shell shows for it
  };
  virtual ~FolderPicker() = default;
  virtual void SetStatusLine(const std::wstring& text) = 0;
  // The folder the browser starts at; after a confirmed choice, the chosen folder.
  virtual void SetFolder(const std::wstring& folder) = 0;
  // Shows the browser; nullopt when the user cancels.
  virtual std::optional<Choice> Choose() = 0;
};

}  // namespace brv
