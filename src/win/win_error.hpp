#pragma once
// Failed system calls become exceptions that carry the system's own reason.
#include <windows.h>

#include <stdexcept>
#include <string>

namespace brv::win {

// The system's text for an error code, without the trailing line break; empty when the system
// has none. The one place that asks the system for its message texts.
std::wstring SystemText(DWORD code);
// The same, or "System error <code>" when the system has no text for it.
std::wstring SystemMessage(DWORD code);

class WinError : public std::runtime_error {
 public:
  // `what` names the action that failed, e.g. "Opening C:\\x.reg".
  WinError(const std::wstring& what, DWORD code);

  DWORD code() const noexcept { return code_; }
  const std::wstring& message() const noexcept { return message_; }

 private:
  DWORD code_;
  std::wstring message_;
};

[[noreturn]] void ThrowLastError(const std::wstring& what);

}  // namespace brv::win
