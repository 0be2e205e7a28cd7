#pragma once
// The one error of the settings file: the system refused to store a change.
#include <stdexcept>
#include <string>

namespace brv {

class SettingsWriteError : public std::runtime_error {
 public:
  SettingsWriteError(std::wstring path, std::wstring reason);

  const std::wstring& path() const { return path_; }
  const std::wstring& reason() const { return reason_; }
  // The full text for the user: which file and the system's own reason.
  const std::wstring& message() const { return message_; }

 private:
  std::wstring path_;
  std::wstring reason_;
  std::wstring message_;
};

}  // namespace brv
