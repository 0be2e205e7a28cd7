#include "app/win/console.hpp"

#include <atomic>

#include "common/codepage.hpp"

namespace brv {

namespace {

std::atomic<bool> cancelRequested{false};

// Runs on a thread of its own; the operation reads the flag at its next progress event.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  cancelRequested = true;
  return TRUE;
}

bool Usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

bool IsTerminal(HANDLE handle) {
  DWORD mode = 0;
  return Usable(handle) && ::GetConsoleMode(handle, &mode);
}

HANDLE OpenConsoleOutput() {
  return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

}  // namespace

Console::Console() {
  output_ = ::GetStdHandle(STD_OUTPUT_HANDLE);
  error_ = ::GetStdHandle(STD_ERROR_HANDLE);
  // A program of the window subsystem has no console of its own; started from one it may
  // join it. Handles set by the starter (the companion, a redirection) stay in use.
  const bool attached = ::AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
  if (attached) {
    if (!Usable(output_)) output_ = OpenConsoleOutput();
    if (!Usable(error_)) error_ = OpenConsoleOutput();
  }
  outputTerminal_ = IsTerminal(output_);
  errorTerminal_ = IsTerminal(error_);
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

bool Console::CancelRequested() { return cancelRequested; }

void Console::Write(HANDLE handle, bool terminal, const std::wstring& text) {
  if (!Usable(handle)) return;
  DWORD written = 0;
  if (terminal) {
    ::WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  const std::string bytes = WideToUtf8(text);
  ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Texts from the language files break lines with CR LF already; lone LFs become CR LF too.
static std::wstring WithLineEnds(const std::wstring& text) {
  std::wstring result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) result += L'\r';
    result += text[i];
  }
  return result + L"\r\n";
}

void Console::Line(const std::wstring& text) {
  EndProgress();
  Write(output_, outputTerminal_, WithLineEnds(text));
}

void Console::ErrorLine(const std::wstring& text) {
  EndProgress();
  Write(error_, errorTerminal_, WithLineEnds(text));
}

void Console::SetProgressLabel(const std::wstring& label) {
  if (label == progressLabel_) return;
  EndProgress();
  progressLabel_ = label;
  shownPercent_ = -1;
}

void Console::Progress(int percent) {
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  const std::wstring label = progressLabel_.empty() ? L"" : progressLabel_ + L": ";
  if (outputTerminal_) {
    if (percent == shownPercent_ && progressOpen_) return;
    Write(output_, true, L"\r" + label + std::to_wstring(percent) + L" %   ");
    progressOpen_ = true;
    shownPercent_ = percent;
    return;
  }
  // Redirected: one line for each tenth reached, so a log stays short.
  if (shownPercent_ >= 0 && percent / 10 <= shownPercent_ / 10) return;
  shownPercent_ = percent;
  Write(output_, false, label + std::to_wstring(percent / 10 * 10) + L" %\r\n");
}

void Console::StartProgress() {
  EndProgress();
  shownPercent_ = -1;
}

void Console::EndProgress() {
  if (progressOpen_) Write(output_, true, L"\r\n");
  progressOpen_ = false;
}

}  // namespace brv
