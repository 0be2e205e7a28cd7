/*
 * Builds the exception for a refused write, with the same sentence as UTF-8 in what() and as wide
 * text in message().
 */
#include "ini/settings_error.hpp"

#include "common/codepage.hpp"

namespace brv {

static std::wstring WriteErrorText(const std::wstring& path, const std::wstring& reason) {
  return L"The settings file \"" + path + L"\" could not be written: " + reason;
}

// The base is built first, while the parameters still hold their text; message_ reads the members
// because the parameters have been moved from by then.
SettingsWriteError::SettingsWriteError(std::wstring path, std::wstring reason)
    : std::runtime_error(WideToUtf8(WriteErrorText(path, reason))),
      path_(std::move(path)),
      reason_(std::move(reason)),
      message_(WriteErrorText(path_, reason_)) {}

}  // namespace brv
