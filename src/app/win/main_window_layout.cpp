// The main window tb_form: chrome, the three source rows, the command buttons and the hidden
// backup list panel.
#include "app/win/main_window.hpp"

#include "ui/layout_helpers.hpp"

namespace brv {

using namespace ui;
using namespace ui::layout;

namespace {

// Adds a check box, a title and a folder label for each source. Rows are 47 pixels apart and a
// label ends 16 + 28 = 44 below its row's top, so the rows stay clear of each other: the first
// label covers 57 to 85 and the second row starts at 88.
void AddSourceRows(WindowSpec& w, Ttb_formEvents& e) {
  struct Row {
    const wchar_t* check;
    const wchar_t* title;
    const wchar_t* label;
    const wchar_t* titleText;
    const wchar_t* labelText;
    // Pointers to members let one loop bind a different pair of handlers for each row.
    void (Ttb_formEvents::*checkClick)();
    void (Ttb_formEvents::*labelClick)();
    int top;
    // Start state of the check box; only the row of the freely chosen folder starts ticked.
    bool checked;
  };
  const Row rows[] = {
      {L"ProgramDir_check", L"ProgramDir_titel", L"ProgramDir_label", L"Pfad zur The Bat! Installation:", L"",
       &Ttb_formEvents::ProgramDir_checkClick, &Ttb_formEvents::ProgramDir_labelClick, 41, false},
      {L"WorkingDirectory_Check", L"WorkingDirectory_titel", L"WorkingDirectory_Label",
       L"Pfad zum Daten-Verzeichnis:", L"", &Ttb_formEvents::WorkingDirectory_CheckClick,
       &Ttb_formEvents::WorkingDirectory_LabelClick, 88, false},
      {L"variable_check", L"variable_titel", L"variable_dir_label", L"Frei w\u00e4hlbares Verzeichnis sichern:",
       L"Bitte Verzeichnis w\u00e4hlen", &Ttb_formEvents::variable_checkClick,
       &Ttb_formEvents::variable_dir_labelClick, 135, true},
  };
  for (const Row& r : rows) {
    ControlSpec check = Push(r.check, ControlKind::CheckBox, 22, r.top, 17, 17, L"");
    check.handCursor = true;
    check.checked = r.checked;
    check.onClick = Bind(e, r.checkClick);
    // The list stores a copy, so every property must be set before this call; a later change to
    // the local would not reach the window.
    w.controls.push_back(check);
    // Titles may run into the faint decoration on the right; the longer translations need it.
    ControlSpec title = Text(r.title, 47, r.top, 340, 15, r.titleText);
    title.font.bold = true;
    title.onMouseDown = Bind(e, &Ttb_formEvents::logo_imageMouseDown);
    w.controls.push_back(title);
    ControlSpec label = Link(r.label, 47, r.top + 16, 300, 28, r.labelText);
    label.onClick = Bind(e, r.labelClick);
    w.controls.push_back(label);
  }
}

void AddBackupListPanel(WindowSpec& w, Ttb_formEvents& e) {
  auto drag = Bind(e, &Ttb_formEvents::logo_imageMouseDown);
  ControlSpec panel = Push(L"bg_frame_1", ControlKind::Panel, 2, 238, 519, 222, L"");
  panel.visible = false;
  panel.onMouseDown = drag;
  w.controls.push_back(panel);

  ControlSpec heading = Text(L"JvLabel1", 12, 6, 260, 16, L"Verf\u00fcgbare Backups:");
  heading.parent = L"bg_frame_1";
  heading.font.bold = true;
  heading.font.italic = true;
  heading.font.pixelHeight = 12;
  heading.onMouseDown = drag;
  w.controls.push_back(heading);

  ControlSpec list = Push(L"bck_list", ControlKind::ListView, 12, 26, 284, 186, L"");
  list.parent = L"bg_frame_1";
  list.handCursor = true;
  list.columns = {{L"Vom:", 200}, {L"Gr\u00f6\u00dfe kb:", 70}};
  w.controls.push_back(list);

  struct Row {
    const wchar_t* label;
    const wchar_t* labelText;
    const wchar_t* button;
    const wchar_t* buttonText;
    void (Ttb_formEvents::*click)();
    int top;    // of the label
    int lines;  // of the label in both languages
  };
  // Five commands in the list's height: each label just above its button, so that the two read
  // as one and the gap falls between the commands.
  const Row rows[] = {
      {L"restore_bck_label", L"Markiertes Backup wiederherstellen", L"restore_bck_button", L"Ausf\u00fchren",
       &Ttb_formEvents::restore_bck_buttonClick, 2, 1},
      {L"check_backup_label", L"Markiertes Backup pr\u00fcfen", L"check_backup_button",
       L"Pr\u00fcfen", &Ttb_formEvents::check_backup_buttonClick, 44, 1},
      {L"keep_backup_label", L"Markiertes Backup behalten", L"keep_backup_button", L"Behalten",
       &Ttb_formEvents::keep_backup_buttonClick, 86, 1},
      {L"del_backup_label", L"Markiertes Backup l\u00f6schen", L"del_backup_button", L"Ausf\u00fchren",
       &Ttb_formEvents::del_backup_buttonClick, 128, 1},
      {L"search_backup_label", L"Fehlende Backups in die Liste einf\u00fcgen", L"search_backup", L"Suchen",
       &Ttb_formEvents::search_backupClick, 170, 2},
  };
  for (const Row& r : rows) {
    const int labelHeight = r.lines * 14;
    ControlSpec label = Text(r.label, 302, r.top, 206, labelHeight, r.labelText);
    label.parent = L"bg_frame_1";
    label.alignRight = true;
    label.onMouseDown = drag;
    w.controls.push_back(label);
    ControlSpec button = Push(r.button, ControlKind::Button, 418, r.top + labelHeight + 1, 90, 22, r.buttonText);
    button.parent = L"bg_frame_1";
    button.onClick = Bind(e, r.click);
    w.controls.push_back(button);
  }
}

}  // namespace

// Describes the whole window as data, in drawing order: a control pushed later lies above the
// earlier ones. The handlers refer to e, an abstract object that cannot be copied, so e must
// outlive the returned description and whatever is built from it.
WindowSpec MainWindowSpec(Ttb_formEvents& e) {
  WindowSpec w;
  w.name = L"tb_form";
  w.className = L"Ttb_form";
  w.caption = L"Brimvault";
  w.width = kMainWidth;
  // The collapsed height, 235 + 14 = 249; the hidden backup list panel reaches beyond it.
  w.height = kMainHeaderHeight + kMainFooterHeight;
  w.background = kWindowColour;
  w.roundedRegion = true;
  auto drag = Bind(e, &Ttb_formEvents::logo_imageMouseDown);

  // Pushed first because it fills the header and would cover controls that came before it.
  ControlSpec bg = Picture(L"bg_image", 0, 0, kMainWidth, kMainHeaderHeight, L"BG_MAIN");
  bg.onMouseDown = drag;
  w.controls.push_back(bg);
  ControlSpec footer = Picture(L"footer_img", 0, 0, kMainWidth, kMainFooterHeight, L"FOOTER");
  footer.anchor = Anchor::Bottom;
  footer.stretch = true;
  footer.onMouseDown = drag;
  w.controls.push_back(footer);
  // Both edge lines get the same position and size; only the anchor tells them apart.
  for (auto [name, anchor] : {std::pair{L"linie_links", Anchor::LeftEdge}, std::pair{L"linie_rechts", Anchor::RightEdge}}) {
    ControlSpec line = Picture(name, 0, 0, 1, w.height, L"LINE");
    line.anchor = anchor;
    line.stretch = true;
    line.onMouseDown = drag;
    w.controls.push_back(line);
  }
  // Starts hidden like the backup list panel and lies at y 235, between the header and that panel.
  ControlSpec middle = Picture(L"linie_mitte", 0, kMainHeaderHeight, kMainWidth, 1, L"LINE");
  middle.stretch = true;
  middle.visible = false;
  middle.onMouseDown = drag;
  w.controls.push_back(middle);

  ControlSpec logo = Picture(L"logo_image", 15, 4, 32, 32, L"LOGO");
  logo.onMouseDown = drag;
  w.controls.push_back(logo);
  ControlSpec title = Text(L"titel_label", 53, 4, 260, 18, L"Brimvault v.");
  title.font.pixelHeight = 12;
  title.font.bold = true;
  title.font.italic = true;
  title.color = RGB(34, 58, 84);
  title.onMouseDown = drag;
  w.controls.push_back(title);
  ControlSpec decoration = Picture(L"JvImage1", 346, 25, 161, 146, L"DECOR");
  decoration.onMouseDown = drag;
  w.controls.push_back(decoration);
  ControlSpec info = Text(L"info_label", 0, 24, 14, 207, L"Aktivieren/Deaktivieren von Optionen Icon klicken");
  info.font = {L"Arial", 9, false, false, true};
  info.color = RGB(108, 108, 108);
  info.onMouseDown = drag;
  w.controls.push_back(info);
  // With a height of 249 the text covers y 234 to 248, over the footer strip.
  ControlSpec copy = Text(L"copy_label", 390, w.height - 15, 127, 14, L"\u00a9 Brimvault 2.0");
  copy.font.pixelHeight = 10;
  copy.font.italic = true;
  copy.color = RGB(226, 234, 242);
  w.controls.push_back(copy);
  // The last backup or restore, from the run history.
  ControlSpec lastRun = Text(L"last_run_label", 20, w.height - 15, 365, 14, L"");
  // Shares the footer line with copy_label: this text ends at 20 + 365 = 385, 5 pixels before the
  // other starts at 390.
  lastRun.font.pixelHeight = 10;
  lastRun.font.italic = true;
  lastRun.color = RGB(226, 234, 242);
  lastRun.onMouseDown = drag;  // the footer drags the window, also where this text lies
  w.controls.push_back(lastRun);

  // The controls from here to close_label share the strip above the decoration, which starts at y
  // 25; the lowest of them ends at 19. Their x ranges are 397 to 415, 420 to 440, 460 to 473, 484
  // to 495 and 503 to 514, so a wider one may need its neighbours moved.
  ControlSpec german = Picture(L"de_lang", 397, 4, 18, 12, L"FLAG_DE");
  german.handCursor = true;
  german.hint = L"Sprache \u00e4ndern in Deutsch";
  german.onClick = Bind(e, &Ttb_formEvents::de_langClick);
  w.controls.push_back(german);
  ControlSpec english = Picture(L"en_lang", 420, 4, 20, 12, L"FLAG_EN");
  english.handCursor = true;
  english.hint = L"Change language to english";
  english.onClick = Bind(e, &Ttb_formEvents::en_langClick);
  w.controls.push_back(english);
  ControlSpec donate = Picture(L"donateButton", 460, 3, 13, 16, L"DONATE");
  donate.handCursor = true;
  donate.hint = L"Donate...";
  donate.onClick = Bind(e, &Ttb_formEvents::donateButtonClick);
  w.controls.push_back(donate);
  ControlSpec minimise = Link(L"mini_label", 484, 2, 11, 14, L"_");
  minimise.font = {L"Verdana", 12, true, false, false};
  minimise.hint = L"Fenster minimieren";
  minimise.onClick = Bind(e, &Ttb_formEvents::mini_labelClick);
  w.controls.push_back(minimise);
  ControlSpec close = Link(L"close_label", 503, 4, 11, 14, L"X");
  close.font = {L"Verdana", 12, true, false, false};
  close.hint = L"Beenden";
  close.onClick = Bind(e, &Ttb_formEvents::close_labelClick);
  w.controls.push_back(close);
  // Stands at x 511 to 519, between the decoration's right edge at 507 and the window's at 522.
  ControlSpec arrow = Picture(L"menu_img", 511, 64, 8, 100, L"m_open");
  arrow.handCursor = true;
  arrow.hint = L"Einstellungen";
  arrow.onClick = Bind(e, &Ttb_formEvents::menu_imgClick);
  w.controls.push_back(arrow);

  AddSourceRows(w, e);  // after the decoration, so that the titles lie above it

  // The four command buttons share y 195. The first three stand 6 pixels apart, at 20 to 130, 136
  // to 266 and 272 to 402, and the last ends at 507 in line with the decoration.
  ControlSpec save = Push(L"bck_save", ControlKind::Button, 20, 195, 110, 25, L"Backup starten");
  save.onClick = Bind(e, &Ttb_formEvents::bck_saveClick);
  w.controls.push_back(save);
  ControlSpec registry = Push(L"RegBckButton", ControlKind::DropButton, 136, 195, 130, 25, L"Registry sichern");
  // The menu is tied to the button by name: this string must equal the name of the PopupMenu
  // control and the parent of its two items.
  registry.popupMenu = L"PopupMenu1";
  registry.onClick = Bind(e, &Ttb_formEvents::RegBckButtonClick);
  w.controls.push_back(registry);
  // The menu and its items take no place in the window's layout, hence the zero positions and
  // sizes.
  w.controls.push_back(Push(L"PopupMenu1", ControlKind::PopupMenu, 0, 0, 0, 0, L""));
  ControlSpec whole = Push(L"RegBck", ControlKind::MenuItem, 0, 0, 0, 0, L"Komplette TheBat! Registry");
  whole.parent = L"PopupMenu1";
  whole.onClick = Bind(e, &Ttb_formEvents::RegBckClick);
  w.controls.push_back(whole);
  ControlSpec key = Push(L"KeyBck", ControlKind::MenuItem, 0, 0, 0, 0, L"Nur Lizenzkey");
  key.parent = L"PopupMenu1";
  key.onClick = Bind(e, &Ttb_formEvents::KeyBckClick);
  w.controls.push_back(key);
  ControlSpec restore = Push(L"bck_restore", ControlKind::Button, 272, 195, 130, 25, L"Backups verwalten");
  restore.onClick = Bind(e, &Ttb_formEvents::bck_restoreClick);
  w.controls.push_back(restore);
  ControlSpec closeButton = Push(L"CloseButton", ControlKind::Button, 437, 195, 70, 25, L"Beenden");
  closeButton.onClick = Bind(e, &Ttb_formEvents::close_labelClick);
  w.controls.push_back(closeButton);

  AddBackupListPanel(w, e);
  return w;
}

}  // namespace brv
