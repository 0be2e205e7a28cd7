#pragma once
// Failed system calls become exceptions that carry the system's own reason.
#include <windows.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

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

// What the adapters return where a failure is an answer the caller goes on with rather than an
// exception: the value, or the WinError that says why there is none.
template <typename T = void>
class [[nodiscard]] WinResult {
 public:
  WinResult(T value) : value_(std::move(value)) {}
  WinResult(WinError error) : error_(std::move(error)) {}

  explicit operator bool() const noexcept { return value_.has_value(); }
  // The value; throws the error when there is none.
  T& value() {
    if (!value_) throw *error_;
    return *value_;
  }
  const T& value() const {
    if (!value_) throw *error_;
    return *value_;
  }
  // Only after a failure.
  const WinError& error() const { return *error_; }

 private:
  std::optional<T> value_;
  std::optional<WinError> error_;
};

template <>
class [[nodiscard]] WinResult<void> {
 public:
  WinResult() = default;
  WinResult(WinError error) : error_(std::move(error)) {}

  explicit operator bool() const noexcept { return !error_; }
  // Throws the error, if any.
  void value() const {
    if (error_) throw *error_;
  }
  // Only after a failure.
  const WinError& error() const { return *error_; }

 private:
  std::optional<WinError> error_;
};

}  // namespace brv::win
