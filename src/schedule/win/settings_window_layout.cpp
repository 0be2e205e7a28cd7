// The settings window ext_form, the panel that slides out at the main window's right edge.
#include "schedule/win/settings_window.hpp"

#include "ui/layout_helpers.hpp"

namespace brv {

using namespace ui;
using namespace ui::layout;

WindowSpec SettingsWindowSpec(Text_formEvents& e) {
  WindowSpec w;
  w.name = L"ext_form";
  w.className = L"Text_form";
  w.width = 450;
  w.height = 202;
  w.background = kWindowColour;
  w.toolWindow = true;

  w.controls.push_back(Picture(L"bg_image", 0, 0, 450, 202, L"BG_SETTINGS"));
  ControlSpec title = Text(L"titel_label", 16, 3, 189, 16, L"Einstellungen");
  title.font.pixelHeight = 12;
  title.font.bold = true;
  title.font.italic = true;
  title.color = RGB(34, 58, 84);
  w.controls.push_back(title);
  w.controls.push_back(Text(L"JvLabel3", 40, 28, 262, 14, L"Auto-Backup jeden Tag um:"));
  ControlSpec time = Push(L"auto_bck_time", ControlKind::TimePicker, 38, 48, 90, 25, L"");
  time.onChange = Bind(e, &Text_formEvents::auto_bck_timeChange);
  w.controls.push_back(time);
  ControlSpec button = Push(L"auto_button", ControlKind::Button, 134, 48, 172, 22, L"Autobackup starten");
  button.handCursor = true;
  button.boldOnHover = true;
  button.onClick = Bind(e, &Text_formEvents::auto_buttonClick);
  w.controls.push_back(button);

  struct Box {
    const wchar_t* name;
    const wchar_t* caption;
    int top;
    int width;
    void (Text_formEvents::*click)();
  };
  const Box boxes[] = {
      {L"std_dir_checked", L"Standard-Verzeichnis f\u00fcr Backups verwenden", 90, 295,
       &Text_formEvents::std_dir_checkedClick},
      {L"no_msg_check", L"Manuelle Backups ohne Statusmeldung", 139, 295, &Text_formEvents::no_msg_checkClick},
      {L"close_tb_bck_check", L"Brimvault nach manuell erstelltem Backup schlie\u00dfen", 173, 353,
       &Text_formEvents::close_tb_bck_checkClick},
  };
  for (const Box& b : boxes) {
    ControlSpec box = Push(b.name, ControlKind::CheckBox, 32, b.top, b.width, 17, b.caption);
    box.handCursor = true;
    box.onClick = Bind(e, b.click);
    w.controls.push_back(box);
  }
  ControlSpec folder = Link(L"autoDir_label", 49, 107, 300, 14, L"Bitte Verzeichnis w\u00e4hlen");
  folder.hint = L"Bitte Verzeichnis w\u00e4hlen";
  folder.onClick = Bind(e, &Text_formEvents::autoDir_labelClick);
  w.controls.push_back(folder);
  // Under the standard folder: the rule says which of the sets in it go after a backup.
  ControlSpec keep = Link(L"keep_label", 49, 122, 300, 14, L"Aufbewahrung: alle Sets behalten");
  keep.hint = keep.caption;
  keep.onClick = Bind(e, &Text_formEvents::keep_labelClick);
  w.controls.push_back(keep);
  w.controls.push_back(Picture(L"config_image", 341, 9, 99, 99, L"CONFIG"));
  return w;
}

}  // namespace brv
