// The progress window frmProgress, shown in place of the main window while an archive is
// written or read.
#include "backup/win/progress_window.hpp"

#include "ui/layout_helpers.hpp"

namespace brv {

using namespace ui;
using namespace ui::layout;

WindowSpec ProgressWindowSpec(TfrmProgressEvents& e) {
  WindowSpec w;
  w.name = L"frmProgress";
  w.className = L"TfrmProgress";
  w.caption = L"  Brimvault-Backup-Status";
  w.width = 312;
  w.height = 128;
  w.background = RGB(255, 255, 255);
  w.roundedRegion = true;

  w.controls.push_back(Picture(L"bg_image", 0, 0, 312, 128, L"BG_PROGRESS"));
  ControlSpec title = Text(L"titel_label", 8, 3, 150, 17, L"Status");
  title.font.pixelHeight = 12;
  title.font.bold = true;
  title.font.italic = true;
  title.color = RGB(34, 58, 84);
  w.controls.push_back(title);
  ControlSpec file = Text(L"lbFile", 8, 24, 297, 16, L"none");
  w.controls.push_back(file);
  w.controls.push_back(Push(L"gOverall", ControlKind::ProgressBar, 8, 50, 297, 17, L""));
  // The part of the operation the bars belong to, between them.
  w.controls.push_back(Text(L"step_label", 8, 69, 297, 16, L""));
  w.controls.push_back(Push(L"gFile", ControlKind::ProgressBar, 8, 89, 297, 17, L""));
  // The cancel request: a link in the title row.
  ControlSpec cancel = Link(L"JvSpeedButton4", 227, 4, 78, 15, L"Abbrechen");
  cancel.alignRight = true;
  cancel.onClick = Bind(e, &TfrmProgressEvents::JvSpeedButton4Click);
  w.controls.push_back(cancel);
  return w;
}

}  // namespace brv
