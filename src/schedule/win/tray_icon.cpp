#include "schedule/win/tray_icon.hpp"

#include <shellapi.h>

namespace brv::schedule {

namespace {

constexpr UINT kIconId = 1;

// The shell identifies the icon by window and id together, so adding, changing and deleting must
// start from the same pair. uFlags starts at zero; a caller sets the flags for the fields it fills
// in.
NOTIFYICONDATAW IconData(HWND owner) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = kIconId;
  return data;
}

}  // namespace

TrayIcon::TrayIcon(HWND owner, UINT callbackMessage, std::wstring tip)
    : owner_(owner), callbackMessage_(callbackMessage), tip_(std::move(tip)) {
  // The notification area shows small icons; the large one would be scaled down blurred.
  icon_.reset(static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                               ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON),
                                               LR_DEFAULTCOLOR)));
}

TrayIcon::~TrayIcon() {
  Hide();
}

UINT TrayIcon::TaskbarCreatedMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

bool TrayIcon::Add() {
  NOTIFYICONDATAW data = IconData(owner_);
  data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
  data.uCallbackMessage = callbackMessage_;
  data.hIcon = Warning() ? ::LoadIconW(nullptr, IDI_WARNING)
              : icon_    ? icon_.get()
                         : ::LoadIconW(nullptr, IDI_APPLICATION);
  wcsncpy_s(data.szTip, Tip().c_str(), _TRUNCATE);
  shown_ = ::Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
  if (!shown_) {
    // An icon left from before a restart of the shell is replaced rather than doubled.
    shown_ = ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
  }
  return shown_;
}

bool TrayIcon::Show() {
  // Set before trying, so that Restore can still add the icon later if the shell refuses it now.
  wanted_ = true;
  return shown_ || Add();
}

void TrayIcon::Hide() {
  wanted_ = false;
  if (!shown_) return;
  NOTIFYICONDATAW data = IconData(owner_);
  ::Shell_NotifyIconW(NIM_DELETE, &data);
  shown_ = false;
}

void TrayIcon::Update() {
  if (!shown_) return;
  NOTIFYICONDATAW data = IconData(owner_);
  data.uFlags = NIF_ICON | NIF_TIP;
  data.hIcon = Warning() ? ::LoadIconW(nullptr, IDI_WARNING)
              : icon_    ? icon_.get()
                         : ::LoadIconW(nullptr, IDI_APPLICATION);
  wcsncpy_s(data.szTip, Tip().c_str(), _TRUNCATE);
  ::Shell_NotifyIconW(NIM_MODIFY, &data);
}

std::wstring TrayIcon::Tip() const {
  std::wstring tip = Warning() ? tip_ + L": " + warning_ : tip_;
  if (!status_.empty()) tip += L"\n" + status_;
  constexpr size_t kTipLength = 127;
  if (tip.size() > kTipLength) tip = tip.substr(0, kTipLength - 3) + L"...";
  return tip;
}

void TrayIcon::SetStatus(const std::wstring& status) {
  if (status == status_) return;
  status_ = status;
  Update();
}

void TrayIcon::ShowWarning(const std::wstring& warning, const std::wstring& title, const std::wstring& text) {
  warning_ = warning.empty() ? title : warning;
  Update();
  if (!shown_ || text.empty()) return;
  NOTIFYICONDATAW data = IconData(owner_);
  data.uFlags = NIF_INFO;
  data.dwInfoFlags = NIIF_WARNING;
  wcsncpy_s(data.szInfoTitle, title.c_str(), _TRUNCATE);
  wcsncpy_s(data.szInfo, text.c_str(), _TRUNCATE);
  ::Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TrayIcon::ShowNotification(const std::wstring& title, const std::wstring& text) {
  if (!shown_) return;
  NOTIFYICONDATAW data = IconData(owner_);
  data.uFlags = NIF_INFO;
  data.dwInfoFlags = NIIF_INFO;
  wcsncpy_s(data.szInfoTitle, title.c_str(), _TRUNCATE);
  wcsncpy_s(data.szInfo, text.c_str(), _TRUNCATE);
  ::Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TrayIcon::ClearWarning() {
  if (!Warning()) return;
  warning_.clear();
  Update();
}

bool TrayIcon::Restore() {
  if (!wanted_) return false;
  // The flag describes the old taskbar; Add is called directly because Show would return early on
  // it.
  shown_ = false;
  return Add();
}

}  // namespace brv::schedule
