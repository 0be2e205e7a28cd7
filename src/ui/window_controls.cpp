// The control operations of Window: texts, pictures, ticks, visibility and position.
#include <windows.h>
#include <commctrl.h>

#include "lang/language_file.hpp"
#include "ui/text_properties.hpp"
#include "ui/window_internal.hpp"

namespace brv::ui {

namespace {

bool IsPicture(ControlKind kind) { return kind == ControlKind::Image; }

}  // namespace

// Tests through Find, so an unknown name gives false.
bool Window::Has(std::wstring_view control) const { return Find(control) != nullptr; }

HWND Window::Handle(std::wstring_view control) const { return Get(control).hwnd; }

// The early return matters: a second lock would find the controls already disabled, clear their
// offForLock marks and leave them disabled after unlocking.
void Window::SetLocked(bool locked) {
  if (locked == locked_) return;
  // Also read by HandleMessage, which drops menu commands while it is set, since menu entries have
  // no window to disable.
  locked_ = locked;
  for (auto& control : controls_) {
    if (!control->hwnd) continue;  // menus and their entries have no window
    if (locked) {
      // Marks only controls that were enabled, so one that was already disabled stays disabled
      // when the lock ends.
      control->offForLock = ::IsWindowEnabled(control->hwnd) != FALSE;
      if (control->offForLock) ::EnableWindow(control->hwnd, FALSE);
    } else if (control->offForLock) {
      control->offForLock = false;
      ::EnableWindow(control->hwnd, TRUE);
    }
  }
}

// Looks the control up with Find, so an unknown name gives NoControl. If ClassifyProperty returns
// anything but Applied, that outcome is passed back and no text changes.
lang::TextOutcome Window::SetText(std::wstring_view name, std::wstring_view property, const std::wstring& text) {
  Control* control = Find(name);
  if (!control) return lang::TextOutcome::NoControl;
  TextProperty which{};
  lang::TextOutcome outcome = ClassifyProperty(control->spec.kind, property, which);
  if (outcome != lang::TextOutcome::Applied) return outcome;
  if (which == TextProperty::Caption) {
    SetCaption(name, text);
  } else {
    SetHint(name, text);
  }
  return outcome;
}

void Window::SetCaption(std::wstring_view name, const std::wstring& text) {
  Control& control = Get(name);
  control.spec.caption = text;
  if (control.spec.kind == ControlKind::MenuItem) {
    ::ModifyMenuW(Get(control.spec.parent).menu.get(), control.id, MF_BYCOMMAND | MF_STRING, control.id, text.c_str());
    return;
  }
  if (!control.hwnd) return;
  if (control.spec.kind == ControlKind::Button || control.spec.kind == ControlKind::DropButton) {
    // Another caption may free or take a letter.
    AssignAccessKeys();
  } else {
    ::SetWindowTextW(control.hwnd, text.c_str());
  }
  ::InvalidateRect(control.hwnd, nullptr, FALSE);
}

std::wstring Window::Caption(std::wstring_view name) const { return Get(name).spec.caption; }

void Window::SetHint(std::wstring_view name, const std::wstring& text) {
  Get(name).spec.hint = text;  // the tooltip asks for it each time it appears
}

void Window::SetBitmap(std::wstring_view name, const std::wstring& resourceName) {
  Control& control = Get(name);
  control.spec.bitmap = resourceName;
  control.bitmap = LoadRcdataBitmap(resourceName.c_str());
  // A picture lying directly on the window is painted into the backdrop, so the backdrop has to be
  // rebuilt before the repaint can show the new bitmap.
  if (IsPicture(control.spec.kind)) {
    RebuildBackdrop();
    ::InvalidateRect(control.hwnd, nullptr, FALSE);
  }
}

void Window::SetVisible(std::wstring_view name, bool visible) {
  Control& control = Get(name);
  // Set before the rebuild below, because RebuildBackdrop reads this flag and not the state of the
  // window.
  control.spec.visible = visible;
  if (!control.hwnd) return;
  ::ShowWindow(control.hwnd, visible ? SW_SHOWNA : SW_HIDE);
  // Labels copy the backdrop beneath them, so the children are redrawn along with the window.
  if (IsPicture(control.spec.kind)) {
    RebuildBackdrop();
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
}

// Asks the system, not spec.visible: the result is also false while a parent window is hidden.
bool Window::IsVisible(std::wstring_view name) const {
  const Control& control = Get(name);
  return control.hwnd && ::IsWindowVisible(control.hwnd);
}

void Window::SetChecked(std::wstring_view name, bool checked) {
  Control& control = Get(name);
  if (Checked(name) == checked) return;
  if (control.spec.kind == ControlKind::RadioButton && checked) {
    SelectRadio(control);
    return;
  }
  ::SendMessageW(control.hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  // A tick set from code counts as a click, so the handler stores it.
  if (control.spec.onClick) control.spec.onClick();
}

bool Window::Checked(std::wstring_view name) const {
  return ::SendMessageW(Get(name).hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Window::SelectRadio(Control& control) {
  const bool changed = ::SendMessageW(control.hwnd, BM_GETCHECK, 0, 0) != BST_CHECKED;
  for (auto& other : controls_) {
    if (other.get() == &control || other->spec.kind != ControlKind::RadioButton) continue;
    if (!lang::SameName(other->spec.parent, control.spec.parent)) continue;
    ::SendMessageW(other->hwnd, BM_SETCHECK, BST_UNCHECKED, 0);
  }
  ::SendMessageW(control.hwnd, BM_SETCHECK, BST_CHECKED, 0);
  if (changed && control.spec.onClick) control.spec.onClick();
}

std::wstring Window::EditText(std::wstring_view name) const {
  HWND hwnd = Get(name).hwnd;
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

void Window::SetEnabled(std::wstring_view name, bool enabled) {
  Control& control = Get(name);
  // While locked, the control comes back as asked when the lock ends.
  if (locked_) {
    control.offForLock = enabled;
    return;
  }
  ::EnableWindow(control.hwnd, enabled);
}

void Window::Focus(std::wstring_view name) {
  Control& control = Get(name);
  ::SetFocus(control.hwnd);
  if (control.spec.kind == ControlKind::NumberEdit) ::SendMessageW(control.hwnd, EM_SETSEL, 0, -1);
}

void Window::MoveControl(std::wstring_view name, int left, int top, int width, int height) {
  Control& control = Get(name);
  control.spec.left = left;
  control.spec.top = top;
  control.spec.width = width;
  control.spec.height = height;
  // Must follow the new spec values and precede the rebuild, which measures the picture's actual
  // window.
  PlaceControl(control);
  if (IsPicture(control.spec.kind)) {
    RebuildBackdrop();
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
}

void Window::SetColumnHeader(std::wstring_view listView, int column, const std::wstring& text) {
  LVCOLUMNW header{};
  // Limits the change to the text, so the column keeps its width and alignment.
  header.mask = LVCF_TEXT;
  header.pszText = const_cast<wchar_t*>(text.c_str());
  ListView_SetColumn(Get(listView).hwnd, column, &header);
}

void Window::SetNotifyHandler(std::wstring_view control, std::function<std::optional<LRESULT>(NMHDR&)> handler) {
  Get(control).onNotify = std::move(handler);
}

void Window::ShowPopupMenu(std::wstring_view menu, std::wstring_view below) {
  RECT anchor{};
  ::GetWindowRect(Get(below).hwnd, &anchor);
  ::TrackPopupMenu(Get(menu).menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, anchor.left, anchor.bottom, 0,
                   hwnd_, nullptr);
}

int Window::MeasureText(std::wstring_view name, std::wstring_view text) const {
  const Control& control = Get(name);
  const win::WindowDc dc(hwnd_);
  HGDIOBJ old = ::SelectObject(dc.get(), control.font.get());
  SIZE size{};
  ::GetTextExtentPoint32W(dc.get(), text.data(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc.get(), old);
  return ::MulDiv(size.cx, 96, static_cast<int>(dpi_));
}

}  // namespace brv::ui
