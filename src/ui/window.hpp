#pragma once
// One top-level window built from its WindowSpec: its controls are child windows that the
// layer creates, paints (labels and pictures), scales for the monitor's DPI and finds by name.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lang/lang_system.hpp"
#include "ui/control_description.hpp"
#include "ui/gdi.hpp"

namespace brv::ui {

class Window {
 public:
  explicit Window(WindowSpec spec);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Creates the window and its controls, hidden, centred on the primary screen.
  void Create(HWND owner);
  HWND hwnd() const { return hwnd_; }
  const std::wstring& name() const { return spec_.name; }

  // Window events; each is optional.
  std::function<void()> onShow;            // the window is about to become visible
  std::function<void()> onClose;           // a close request; without it the window is destroyed
  std::function<void()> onDestroy;
  std::function<void(WINDOWPOS&)> onPosChanging;  // after the standard handling
  // Any other message; return true when it was handled.
  std::function<bool(UINT, WPARAM, LPARAM)> onMessage;

  // Controls and components, found by name without regard to case.
  bool Has(std::wstring_view control) const;
  HWND Handle(std::wstring_view control) const;
  lang::TextOutcome SetText(std::wstring_view control, std::wstring_view property, const std::wstring& text);
  void SetCaption(std::wstring_view control, const std::wstring& text);
  std::wstring Caption(std::wstring_view control) const;
  void SetHint(std::wstring_view control, const std::wstring& text);
  void SetBitmap(std::wstring_view control, const std::wstring& resourceName);
  void SetVisible(std::wstring_view control, bool visible);
  bool IsVisible(std::wstring_view control) const;
  // Check boxes and radio buttons; a radio button set on turns the others of its parent off.
  void SetChecked(std::wstring_view control, bool checked);  // runs the click handler on a change
  bool Checked(std::wstring_view control) const;
  // A number box's text as typed.
  std::wstring EditText(std::wstring_view control) const;
  void SetEnabled(std::wstring_view control, bool enabled);
  // The keyboard focus, with a number box's text selected so that typing replaces it.
  void Focus(std::wstring_view control);
  // Moves a control; the position is given at 96 DPI.
  void MoveControl(std::wstring_view control, int left, int top, int width, int height);
  void SetColumnHeader(std::wstring_view listView, int column, const std::wstring& text);
  // Notifications of a control (WM_NOTIFY) go to `handler` first; a result it gives is the
  // answer, otherwise the standard handling follows.
  void SetNotifyHandler(std::wstring_view control, std::function<std::optional<LRESULT>(NMHDR&)> handler);
  void ShowPopupMenu(std::wstring_view menu, std::wstring_view below);
  // While the program is busy: every control off (a control that was off already stays so when
  // the lock ends) and pop-up menu entries ignored.
  void SetLocked(bool locked);
  bool Locked() const { return locked_; }
  // Width of a text in the control's font, in 96-DPI pixels.
  int MeasureText(std::wstring_view control, std::wstring_view text) const;

  // Timers of the window, off until enabled.
  void AddTimer(UINT id, UINT intervalMs, std::function<void()> handler);
  void EnableTimer(UINT id, bool enabled);
  bool TimerEnabled(UINT id) const;

  // Window geometry in device pixels.
  RECT Bounds() const;
  void SetBounds(int left, int top, int width, int height);
  int Scale(int value96) const;
  // The rounded outline: a rounded rectangle over the whole window with 9 by 9 corners.
  void ApplyRoundedRegion();
  // Tab walks the controls in reading order, row by row from the top, each row from the left;
  // again after controls have moved.
  void ArrangeTabOrder();
  // Enter and Escape for the window's own handlers.
  void SetKeyHandlers(std::function<void()> onEnter, std::function<void()> onEscape);

 private:
  struct Control;
  friend LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK ControlProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK StandardControlProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

  Control* Find(std::wstring_view name) const;
  Control& Get(std::wstring_view name) const;
  Control* FindById(UINT id) const;
  // Turns the radio button on and the others of its parent off; runs its click handler when
  // that changed the choice.
  void SelectRadio(Control& control);
  void CreateControl(Control& control);
  void PlaceControl(Control& control);
  void ApplyFonts();
  UniqueFont MakeFont(const FontSpec& font) const;
  void LayoutAnchors();
  void RebuildBackdrop();
  void PaintControl(Control& control, HDC target);
  void PaintPanel(Control& control, HDC target);
  void PaintLabel(Control& control, HDC dc, const RECT& area);
  COLORREF SurfaceColour(const Control& control) const;
  bool IsOnPanel(const Control& control) const;
  void UpdateTool(Control& control);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleControlMessage(Control& control, UINT message, WPARAM wparam, LPARAM lparam);
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  // The access keys of the window's buttons: each gets the first letter of its caption that no
  // button before it in reading order took, underlined as Windows shows access keys.
  void AssignAccessKeys();
  void ShowCaption(Control& control);
  // Hints wait for the mouse to move after the window is shown: a pointer that only happened to
  // rest where a control came up asked for none.
  void MouseMoved(HWND control, WPARAM wparam, LPARAM lparam);

  WindowSpec spec_;
  std::vector<std::unique_ptr<Control>> controls_;
  HWND hwnd_ = nullptr;
  HWND tooltip_ = nullptr;
  UINT dpi_ = 96;
  ATOM nameAtom_ = 0;
  UniqueFont windowFont_;
  UniqueBrush backgroundBrush_;
  UniqueBrush panelBrush_;
  UniqueBitmap backdrop_;  // the window's surface with every picture drawn on it
  bool locked_ = false;
  POINT pointerAtShow_{};
  bool hintsWaiting_ = false;  // for the first move of the mouse since the window was shown
  std::map<UINT, std::function<void()>> timers_;
  std::map<UINT, bool> timerEnabled_;
  std::map<UINT, UINT> timerIntervals_;
};

// Registers the window classes of the layer once per process.
void RegisterWindowClasses();

// The dialog keys for the layer's windows: Tab and Shift+Tab, the arrow keys between
// buttons, Alt with an access key, Enter and Escape. True when `message` was one of them and
// has been handled; the message loop then passes it on no further.
bool HandleDialogKeys(MSG& message);

// The property under which every window and control of the layer carries its name as a
// global atom, so that test drivers in other processes can find controls by name.
inline constexpr wchar_t kNameProperty[] = L"BrvName";

}  // namespace brv::ui
