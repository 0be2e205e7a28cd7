#include "ui/window.hpp"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "lang/language_file.hpp"
#include "ui/text_properties.hpp"
#include "ui/window_internal.hpp"

namespace brv::ui {

namespace {

constexpr wchar_t kControlClass[] = L"BrvControl";
// Control ids are this base plus the index in controls_; the constructor and FindById both rely on
// that.
constexpr UINT kFirstControlId = 100;

// These kinds use the layer's own window class and get their Control pointer at creation. The
// others are system controls and get it through a subclass procedure.
bool IsDrawnByLayer(ControlKind kind) {
  return kind == ControlKind::Label || kind == ControlKind::Image || kind == ControlKind::Panel;
}

// Falls back to 96, at which Scale changes nothing, when there is no window or the query fails.
UINT WindowDpi(HWND hwnd) {
  UINT dpi = hwnd ? ::GetDpiForWindow(hwnd) : 0;
  return dpi ? dpi : 96;
}

}  // namespace

void RegisterWindowClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSEXW control{};
  control.cbSize = sizeof control;
  control.lpfnWndProc = ControlProc;
  control.hInstance = ::GetModuleHandleW(nullptr);
  control.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
  control.lpszClassName = kControlClass;
  ::RegisterClassExW(&control);
}

// Ids follow the order of the description: in the settings window bg_image gets 100 and
// titel_label 101. Records are allocated one by one so that their addresses stay fixed, because
// the window procedures are given raw pointers to them.
Window::Window(WindowSpec spec) : spec_(std::move(spec)) {
  UINT id = kFirstControlId;
  for (const ControlSpec& c : spec_.controls) {
    auto control = std::make_unique<Control>();
    control->spec = c;
    control->owner = this;
    control->id = id++;
    controls_.push_back(std::move(control));
  }
}

Window::~Window() {
  for (auto& control : controls_) {
    if (control->atom) ::GlobalDeleteAtom(control->atom);
  }
  if (hwnd_) ::DestroyWindow(hwnd_);
  if (nameAtom_) ::GlobalDeleteAtom(nameAtom_);
}

void Window::Create(HWND owner) {
  RegisterWindowClasses();
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (!::GetClassInfoExW(instance, spec_.className.c_str(), &wc)) {
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hIcon = ::LoadIconW(instance, L"MAINICON");
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    wc.lpszClassName = spec_.className.c_str();
    ::RegisterClassExW(&wc);
  }
  DWORD style = WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_SYSMENU;
  DWORD exStyle = spec_.toolWindow ? WS_EX_TOOLWINDOW : WS_EX_APPWINDOW;
  // Sized once the window knows the DPI of its monitor.
  hwnd_ = ::CreateWindowExW(exStyle, spec_.className.c_str(), spec_.caption.c_str(), style, 0, 0, spec_.width,
                            spec_.height, owner, nullptr, instance, this);
  dpi_ = WindowDpi(hwnd_);
  nameAtom_ = ::GlobalAddAtomW(spec_.name.c_str());
  ::SetPropW(hwnd_, kNameProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(nameAtom_)));
  backgroundBrush_.reset(::CreateSolidBrush(spec_.background));
  panelBrush_.reset(::CreateSolidBrush(kPanelColour));

  tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance,
                               nullptr);
  // Hints appear at once and stay ten seconds.
  ::SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_INITIAL, 0);
  ::SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 10000);
  ::SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 600);

  for (auto& control : controls_) CreateControl(*control);
  // Later controls lie above earlier ones, as the descriptions list them back to front.
  for (auto& control : controls_) {
    if (control->hwnd) ::SetWindowPos(control->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  ApplyFonts();

  const int width = Scale(spec_.width);
  const int height = Scale(spec_.height);
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  ::SetWindowPos(hwnd_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  for (auto& control : controls_) PlaceControl(*control);
  LayoutAnchors();
  ArrangeTabOrder();
  AssignAccessKeys();
  RebuildBackdrop();
  if (spec_.roundedRegion) ApplyRoundedRegion();
}

namespace {

// Where a control stands on the screen, for the reading order: row, then column.
std::pair<LONG, LONG> ReadingPlace(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return {r.top, r.left};
}

bool IsPushButton(ControlKind kind) { return kind == ControlKind::Button || kind == ControlKind::DropButton; }

}  // namespace

void Window::ArrangeTabOrder() {
  std::vector<Control*> stops;
  for (auto& control : controls_) {
    if (!control->hwnd) continue;
    if ((::GetWindowLongW(control->hwnd, GWL_STYLE) & WS_TABSTOP) || control->spec.kind == ControlKind::Panel)
      stops.push_back(control.get());
  }
  std::stable_sort(stops.begin(), stops.end(),
                   [](const Control* a, const Control* b) { return ReadingPlace(a->hwnd) < ReadingPlace(b->hwnd); });
  // Tab follows the stacking from the top: the first in reading order goes on top last. They
  // lie above the pictures and labels, which they never share a place with.
  for (auto it = stops.rbegin(); it != stops.rend(); ++it)
    ::SetWindowPos((*it)->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Window::AssignAccessKeys() {
  std::vector<Control*> buttons;
  for (auto& control : controls_)
    if (control->hwnd && IsPushButton(control->spec.kind)) buttons.push_back(control.get());
  std::stable_sort(buttons.begin(), buttons.end(),
                   [](const Control* a, const Control* b) { return ReadingPlace(a->hwnd) < ReadingPlace(b->hwnd); });
  std::wstring taken;
  for (Control* button : buttons) {
    button->accessKey = std::wstring::npos;
    const std::wstring& caption = button->spec.caption;
    for (size_t i = 0; i < caption.size(); ++i) {
      const wchar_t letter = static_cast<wchar_t>(
          reinterpret_cast<UINT_PTR>(::CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(caption[i])))));
      if (!::IsCharAlphaNumericW(caption[i]) || taken.find(letter) != std::wstring::npos) continue;
      taken += letter;
      button->accessKey = i;
      break;
    }
    ShowCaption(*button);
  }
}

void Window::ShowCaption(Control& control) {
  if (!control.hwnd) return;
  std::wstring shown;
  for (size_t i = 0; i < control.spec.caption.size(); ++i) {
    if (i == control.accessKey) shown += L'&';
    // A "&" of the text itself stays a "&".
    if (control.spec.caption[i] == L'&') shown += L'&';
    shown += control.spec.caption[i];
  }
  ::SetWindowTextW(control.hwnd, shown.c_str());
}

void Window::SetKeyHandlers(std::function<void()> onEnter, std::function<void()> onEscape) {
  spec_.onEnter = std::move(onEnter);
  spec_.onEscape = std::move(onEscape);
}

// With duplicate names the first in description order wins; an unknown name gives null.
Window::Control* Window::Find(std::wstring_view name) const {
  for (const auto& control : controls_) {
    if (lang::SameName(control->spec.name, name)) return control.get();
  }
  return nullptr;
}

// Throws std::logic_error for an unknown name, so callers can use the reference without a check.
Window::Control& Window::Get(std::wstring_view name) const {
  Control* control = Find(name);
  // Names come from the program's own descriptions; a wrong one is a programming error.
  if (!control) throw std::logic_error("no control " + std::string(name.begin(), name.end()));
  return *control;
}

Window::Control* Window::FindById(UINT id) const {
  // The range is checked before subtracting, so an id below the base cannot wrap round to a huge
  // index. With the ten controls of the settings window, 109 gives index 9 and 110 gives null.
  if (id < kFirstControlId || id >= kFirstControlId + controls_.size()) return nullptr;
  return controls_[id - kFirstControlId].get();
}

// False for a control directly on the window, and also when the parent is unknown or is a menu.
bool Window::IsOnPanel(const Control& control) const {
  if (control.spec.parent.empty()) return false;
  const Control* parent = Find(control.spec.parent);
  return parent && parent->spec.kind == ControlKind::Panel;
}

void Window::CreateControl(Control& control) {
  const ControlSpec& s = control.spec;
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (s.kind == ControlKind::PopupMenu) {
    control.menu.reset(::CreatePopupMenu());
    return;
  }
  if (s.kind == ControlKind::MenuItem) {
    Control& menu = Get(s.parent);
    ::AppendMenuW(menu.menu.get(), MF_STRING, control.id, s.caption.c_str());
    return;
  }
  HWND parent = hwnd_;
  if (!s.parent.empty()) parent = Get(s.parent).hwnd;
  const wchar_t* className = kControlClass;
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (s.visible ? WS_VISIBLE : 0);
  DWORD exStyle = 0;
  switch (s.kind) {
    case ControlKind::Button:
    case ControlKind::DropButton:
      className = L"BUTTON";
      style |= BS_PUSHBUTTON | WS_TABSTOP;
      break;
    case ControlKind::CheckBox:
      className = L"BUTTON";
      style |= BS_AUTOCHECKBOX | WS_TABSTOP;
      break;
    case ControlKind::RadioButton:
      // Not an automatic radio button: the layer sets the one choice itself, so a choice made
      // from code and one made by a click end alike.
      className = L"BUTTON";
      style |= BS_RADIOBUTTON | WS_TABSTOP;
      break;
    case ControlKind::NumberEdit:
      className = L"EDIT";
      style |= ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP;
      exStyle |= WS_EX_CLIENTEDGE;
      break;
    case ControlKind::TimePicker:
      className = DATETIMEPICK_CLASSW;
      style |= DTS_TIMEFORMAT | DTS_UPDOWN | WS_TABSTOP;
      break;
    case ControlKind::ListView:
      className = WC_LISTVIEWW;
      style |= LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER;
      break;
    case ControlKind::ProgressBar:
      className = PROGRESS_CLASSW;
      break;
    case ControlKind::TreeView:
      className = WC_TREEVIEWW;
      style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
      break;
    case ControlKind::Panel:
      style |= WS_CLIPCHILDREN;
      // Tab goes on into the panel's controls.
      exStyle |= WS_EX_CONTROLPARENT;
      break;
    default:
      break;
  }
  control.hwnd = ::CreateWindowExW(exStyle, className, s.caption.c_str(), style, 0, 0, 1, 1, parent,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control.id)), instance,
                                   IsDrawnByLayer(s.kind) ? &control : nullptr);
  control.atom = ::GlobalAddAtomW(s.name.c_str());
  ::SetPropW(control.hwnd, kNameProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(control.atom)));
  if (!IsDrawnByLayer(s.kind)) {
    ::SetWindowSubclass(control.hwnd, StandardControlProc, 1, reinterpret_cast<DWORD_PTR>(&control));
  }
  if (s.kind == ControlKind::ListView) {
    ListView_SetExtendedListViewStyle(control.hwnd, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    int index = 0;
    for (const auto& [text, width] : s.columns) {
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.pszText = const_cast<wchar_t*>(text.c_str());
      column.cx = Scale(width);
      ListView_InsertColumn(control.hwnd, index++, &column);
    }
  }
  // Tick boxes only work when the style is added after the tree exists.
  if (s.kind == ControlKind::TreeView)
    ::SetWindowLongPtrW(control.hwnd, GWL_STYLE, ::GetWindowLongPtrW(control.hwnd, GWL_STYLE) | TVS_CHECKBOXES);
  if ((s.kind == ControlKind::CheckBox || s.kind == ControlKind::RadioButton) && s.checked)
    ::SendMessageW(control.hwnd, BM_SETCHECK, BST_CHECKED, 0);
  if (s.kind == ControlKind::NumberEdit && s.maxLength > 0) ::SendMessageW(control.hwnd, EM_LIMITTEXT, s.maxLength, 0);
  if (s.kind == ControlKind::ProgressBar) ::SendMessageW(control.hwnd, PBM_SETRANGE32, 0, 100);
  if (s.kind == ControlKind::TimePicker) DateTime_SetFormat(control.hwnd, L"HH:mm:ss");
  if (!s.bitmap.empty()) control.bitmap = LoadRcdataBitmap(s.bitmap.c_str());

  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = hwnd_;
  tool.uId = reinterpret_cast<UINT_PTR>(control.hwnd);
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Window::PlaceControl(Control& control) {
  if (!control.hwnd) return;
  const ControlSpec& s = control.spec;
  ::SetWindowPos(control.hwnd, nullptr, Scale(s.left), Scale(s.top), Scale(s.width), Scale(s.height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

int Window::Scale(int value96) const { return ::MulDiv(value96, static_cast<int>(dpi_), 96); }

UniqueFont Window::MakeFont(const FontSpec& font) const {
  // Angles are in tenths of a degree, so 900 turns the text a quarter circle anticlockwise.
  const int escapement = font.rotated ? 900 : 0;
  // A negative height asks for the character height; a positive one would include the internal
  // leading and make the letters smaller.
  return UniqueFont(::CreateFontW(-Scale(font.pixelHeight), 0, escapement, escapement,
                                  font.bold ? FW_BOLD : FW_NORMAL, font.italic, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH,
                                  font.face.c_str()));
}

// Fonts are built for the current dpi_ and must be rebuilt when it changes. A hover font exists
// only for controls with boldOnHover; for the others it is left empty.
void Window::ApplyFonts() {
  windowFont_ = MakeFont(spec_.font);
  for (auto& control : controls_) {
    control->font = MakeFont(control->spec.font);
    FontSpec bold = control->spec.font;
    bold.bold = true;
    control->hoverFont = control->spec.boldOnHover ? MakeFont(bold) : UniqueFont();
    if (control->hwnd) ::SendMessageW(control->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(control->font.get()), TRUE);
  }
}

// An anchor replaces the position from the spec and uses one dimension of it: the height for
// Bottom, the width for the side edges. The other dimension follows the client area. A 20 wide
// RightEdge control at 120 DPI is 25 pixels wide and starts at 575 in a 600 pixel client area.
void Window::LayoutAnchors() {
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  for (auto& control : controls_) {
    const ControlSpec& s = control->spec;
    if (!control->hwnd || s.anchor == Anchor::None) continue;
    const int w = Scale(s.width), h = Scale(s.height);
    switch (s.anchor) {
      case Anchor::Bottom:
        ::SetWindowPos(control->hwnd, nullptr, 0, client.bottom - h, client.right, h, SWP_NOZORDER | SWP_NOACTIVATE);
        break;
      case Anchor::LeftEdge:
        ::SetWindowPos(control->hwnd, nullptr, 0, 0, w, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
        break;
      case Anchor::RightEdge:
        ::SetWindowPos(control->hwnd, nullptr, client.right - w, 0, w, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
        break;
      case Anchor::None:
        break;
    }
  }
}

RECT Window::Bounds() const {
  RECT rect{};
  ::GetWindowRect(hwnd_, &rect);
  return rect;
}

void Window::SetBounds(int left, int top, int width, int height) {
  ::SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::ApplyRoundedRegion() {
  RECT rect = Bounds();
  // Built from the window's current size, so it has to be made again after a resize, as
  // OnDpiChanged does.
  HRGN region = ::CreateRoundRectRgn(0, 0, rect.right - rect.left + 1, rect.bottom - rect.top + 1, Scale(9), Scale(9));
  // The system owns the region from here on.
  ::SetWindowRgn(hwnd_, region, TRUE);
}

// Records the timer without starting it. It must come before EnableTimer, which would otherwise
// find no interval and use zero.
void Window::AddTimer(UINT id, UINT intervalMs, std::function<void()> handler) {
  timers_[id] = std::move(handler);
  timerIntervals_[id] = intervalMs;
  timerEnabled_[id] = false;
}

// Needs the window from Create, since the timer belongs to hwnd_. Enabling a running timer
// restarts its interval.
void Window::EnableTimer(UINT id, bool enabled) {
  if (enabled) {
    ::SetTimer(hwnd_, id, timerIntervals_[id], nullptr);
  } else {
    ::KillTimer(hwnd_, id);
  }
  timerEnabled_[id] = enabled;
}

bool Window::TimerEnabled(UINT id) const {
  // Uses find rather than the index operator, which would insert an entry and cannot be used in a
  // const method.
  auto it = timerEnabled_.find(id);
  return it != timerEnabled_.end() && it->second;
}

void Window::OnDpiChanged(UINT dpi, const RECT& suggested) {
  // Comes first because MakeFont and Scale read it; the window is then resized before the anchors
  // measure its client area.
  dpi_ = dpi;
  ApplyFonts();
  ::SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  for (auto& control : controls_) PlaceControl(*control);
  LayoutAnchors();
  RebuildBackdrop();
  if (spec_.roundedRegion) ApplyRoundedRegion();
  ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

}  // namespace brv::ui
