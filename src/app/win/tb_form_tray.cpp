// The notification-area icon's menu, whose Exit is the one way to end the program while the
// automatic backup is on.
#include <windows.h>

#include "app/win/tb_form.hpp"
#include "app/app_messages.hpp"
#include "backup/operation_guard.hpp"
#include "schedule/win/confirm_message_box.hpp"
#include "schedule/win/tray_menu.hpp"
#include "ui/message_boxes.hpp"

namespace brv {

namespace {

enum TrayCommand : UINT { kTrayOpen = 1, kTrayBackup, kTrayExit, kTraySeparator, kTrayStatus };

}  // namespace

UINT Ttb_form::ForeignTaskMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"Brimvault.ForeignLogonTask");
  return message;
}

bool Ttb_form::HandleTrayMessage(UINT message, WPARAM, LPARAM lparam) {
  if (message == ForeignTaskMessage()) {
    TellForeignTask();
    return true;
  }
  if (message == kTrayMessage) {
    if (lparam == WM_LBUTTONUP) TASKBAR_ICONClick();
    if (lparam == WM_RBUTTONUP || lparam == WM_CONTEXTMENU) TASKBAR_ICONMenu();
    return true;
  }
  return false;
}

void Ttb_form::TASKBAR_ICONMenu() {
  // While a backup, a restore or a box of the program is open, only the window can be opened:
  // a second run or an end of the program would cut into the one in progress.
  const bool idle = !operations_.Busy() && !schedule::OwnDialogOpen() && !keep_form_.Open();
  std::vector<schedule::TrayMenuEntry> entries{{kTrayOpen, lang_system_.Text(Msg(L"TRAY_OPEN"))},
                                               {kTrayBackup, lang_system_.Text(Msg(L"TRAY_BACKUP")), idle},
                                               {kTrayExit, lang_system_.Text(Msg(L"TRAY_EXIT")), idle}};
  // The status below the commands, where the keyboard reaches the commands first; each line
  // is a statement, not a command.
  RefreshStatus();
  const WallClockTime now = BeginRun().time;
  entries.push_back({kTraySeparator, L"", false});
  entries.push_back({kTrayStatus, LastBackupLine(lastGood_, now, Texts()), false});
  if (const std::optional<schedule::DailyTime> daily = StoredDailyTime(); daily && IsAppInRun())
    entries.push_back({kTrayStatus + 1, NextRunLine(NextDailyMoment(now, *daily), now, Texts()), false});
  const UINT picked = schedule::ShowTrayMenu(main_.hwnd(), entries);
  switch (picked) {
    case kTrayOpen: TASKBAR_ICONClick(); break;
    case kTrayBackup:
      // Its boxes and dialogs belong to a window the user can see.
      TASKBAR_ICONClick();
      bck_saveClick();
      break;
    case kTrayExit: TrayExit(); break;
    default: break;
  }
}

void Ttb_form::TrayExit() {
  if (IsAppInRun() && !AskYesNoDefaultNo(main_.hwnd(), lang_system_.Text(Msg(L"TRAY_EXIT_ASK")))) { return; }
  EndProgram();
}

}  // namespace brv
