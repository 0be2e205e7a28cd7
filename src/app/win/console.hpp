#pragma once
// The console of a command given to brimvault.exe: the handles it inherited from the companion
// or the console of the process that started it, text in the console's own way or as UTF-8
// lines when redirected, and Ctrl+C as a cancel request.
#include <windows.h>

#include <atomic>
#include <string>

namespace brv {

class Console {
 public:
  // Attaches to the parent's console (so that Ctrl+C reaches this process) and takes the
  // standard handles, the inherited ones when they are set.
  Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void Line(const std::wstring& text);
  void ErrorLine(const std::wstring& text);
  // A percentage: rewritten in place on a terminal, a line per tenth when redirected.
  void Progress(int percent);
  // A new operation's progress begins: redirected, its tenths are told anew.
  void StartProgress();
  // The part the percentages belong to ("Teil 1 von 3: Mail-Verzeichnis"); each percentage line
  // starts with it. Empty: bare percentages.
  void SetProgressLabel(const std::wstring& label);
  // Ends a progress line on a terminal.
  void EndProgress();

  // Ctrl+C or Ctrl+Break was pressed since the start.
  static bool CancelRequested();

 private:
  void Write(HANDLE handle, bool terminal, const std::wstring& text);

  HANDLE output_ = nullptr;
  HANDLE error_ = nullptr;
  bool outputTerminal_ = false;
  bool errorTerminal_ = false;
  int shownPercent_ = -1;
  std::wstring progressLabel_;
  bool progressOpen_ = false;
};

}  // namespace brv
