#include "schedule/win/text_form.hpp"

#include <commctrl.h>

namespace brv {

Text_form::Text_form() : window_(SettingsWindowSpec(*this)) {}

void Text_form::FormCreate(HWND owner) {
  window_.Create(owner);
  // The picker's own value until the stored daily time is applied.
  SYSTEMTIME time{};
  ::GetLocalTime(&time);
  time.wHour = 9;
  time.wMinute = 11;
  time.wSecond = 12;
  time.wMilliseconds = 0;
  DateTime_SetSystemtime(window_.Handle(L"auto_bck_time"), GDT_VALID, &time);
}

}  // namespace brv
