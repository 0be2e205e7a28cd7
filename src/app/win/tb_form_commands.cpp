// The command buttons and the backup list panel of the main window. The commands themselves
// (backup, registry export, restore, delete, search) come with their own subsystems.
#include "app/win/main_window.hpp"
#include "app/app_messages.hpp"
#include "app/win/tb_form.hpp"
#include "win/system.hpp"

namespace brv {

void Ttb_form::de_langClick() { SetLanguage(0); }
void Ttb_form::en_langClick() { SetLanguage(1); }

bool Ttb_form::BackupListOpen() {
  const RECT bounds = main_.Bounds();
  return main_.Scale(CollapsedHeight()) < bounds.bottom - bounds.top;
}

void Ttb_form::bck_restoreClick() {
  RECT bounds = main_.Bounds();
  if (BackupListOpen()) {
    HideBackupList();
  } else {
    const int expanded = CollapsedHeight() + kBackupListHeight;
    main_.SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, main_.Scale(expanded));
    main_.MoveControl(L"copy_label", 390, expanded - 15, 127, 14);
    main_.MoveControl(L"last_run_label", 20, expanded - 15, 365, 14);
    main_.ApplyRoundedRegion();
    main_.MoveControl(L"linie_mitte", 0, kMainHeaderHeight + 2, kMainWidth, 1);
    main_.SetVisible(L"linie_mitte", true);
    main_.SetCaption(L"bck_restore", lang_system_.Text(Msg(L"MSG_25")));
    main_.SetVisible(L"bg_frame_1", true);
    win::ProcessPendingMessages();
    read_data();
  }
  CloseSettingsPanel();
}

void Ttb_form::HideBackupList() {
  RECT bounds = main_.Bounds();
  main_.SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, main_.Scale(CollapsedHeight()));
  main_.SetVisible(L"linie_mitte", false);
  main_.MoveControl(L"copy_label", 390, CollapsedHeight() - 15, 127, 14);
  main_.MoveControl(L"last_run_label", 20, CollapsedHeight() - 15, 365, 14);
  main_.SetVisible(L"bg_frame_1", false);
  main_.SetCaption(L"bck_restore", lang_system_.Text(Msg(L"MSG_24")));
  main_.ApplyRoundedRegion();
}

}  // namespace brv
