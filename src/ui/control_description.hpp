#pragma once
// Declarative descriptions of windows and their controls. Positions and sizes are given at
// 96 DPI; the window layer scales them for the monitor the window stands on.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace brv::ui {

enum class ControlKind {
  Label,        // drawn text; may be a link (hover colour, hand cursor) or turned by 90 degrees
  Image,        // a bitmap resource, drawn with magenta as the transparent colour
  Button,
  DropButton,   // a button that opens a pop-up menu below itself
  CheckBox,
  TimePicker,
  ListView,
  ProgressBar,
  Panel,        // a container for other controls
  PopupMenu,    // a component: a menu shown on demand
  MenuItem,     // a component: an entry of a pop-up menu
  TreeView,     // items in a tree, each with a tick box
  RadioButton,  // one of several choices: the radio buttons of one parent exclude each other
  NumberEdit,   // a box that takes digits only
};

enum class Anchor { None, Bottom, LeftEdge, RightEdge };

struct FontSpec {
  std::wstring face = L"Georgia";
  int pixelHeight = 11;
  bool bold = false;
  bool italic = false;
  bool rotated = false;  // text runs upwards
};

struct ControlSpec {
  std::wstring name;
  ControlKind kind = ControlKind::Label;
  int left = 0, top = 0, width = 0, height = 0;
  std::wstring caption;
  std::wstring hint;
  std::wstring parent;  // a panel or pop-up menu of the same window; empty for the window itself
  FontSpec font;
  COLORREF color = RGB(0, 0, 0);
  COLORREF hoverColor = CLR_INVALID;  // link-style labels: colour while the pointer is over it
  bool boldOnHover = false;
  bool handCursor = false;
  bool visible = true;
  bool checked = false;  // check boxes and radio buttons: the tick the window is created with
  int maxLength = 0;     // number boxes: how many digits they take; 0 for no limit
  bool alignRight = false;
  bool wrap = false;  // labels: a text too long for one line breaks at blanks onto the next
  bool stretch = false;
  Anchor anchor = Anchor::None;
  std::wstring bitmap;  // RCDATA resource name for images
  std::wstring popupMenu;  // drop-down buttons: the pop-up menu they open
  std::vector<std::pair<std::wstring, int>> columns;  // list views: header text and width

  std::function<void()> onClick;
  std::function<void()> onMouseDown;  // any mouse button pressed over the control
  std::function<void()> onChange;     // time pickers and number boxes
};

struct WindowSpec {
  std::wstring name;       // the name the language files use
  std::wstring className;  // the window class, also how other programs find the window
  std::wstring caption;
  int width = 0, height = 0;
  COLORREF background = RGB(243, 243, 243);
  FontSpec font;
  bool roundedRegion = false;
  bool toolWindow = false;  // no taskbar button
  std::vector<ControlSpec> controls;
  // The keyboard's Enter where no button has the focus, and Escape; each is optional.
  std::function<void()> onEnter;
  std::function<void()> onEscape;
};

}  // namespace brv::ui
