#include "win/win_error.hpp"

#include "common/codepage.hpp"
#include "win/unique_handle.hpp"

namespace brv::win {

std::wstring SystemText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  const UniqueLocalMem owned(buffer);
  if (length == 0 || buffer == nullptr) return {};
  std::wstring text(buffer, length);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  return text;
}

std::wstring SystemMessage(DWORD code) {
  std::wstring text = SystemText(code);
  return text.empty() ? L"System error " + std::to_wstring(code) : text;
}

namespace {
std::wstring Compose(const std::wstring& what, DWORD code) {
  // An empty `what` leaves out the colon as well.
  return what.empty() ? SystemMessage(code) : what + L": " + SystemMessage(code);
}
}  // namespace

WinError::WinError(const std::wstring& what, DWORD code)
    : std::runtime_error(WideToUtf8(Compose(what, code))), code_(code), message_(Compose(what, code)) {}

// Call directly after the failure, before another system call changes the code.
void ThrowLastError(const std::wstring& what) { throw WinError(what, ::GetLastError()); }

}  // namespace brv::win
