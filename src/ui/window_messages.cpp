// The message handling of Window: each message goes to one handler or event.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <exception>

#include "common/codepage.hpp"
#include "ui/window_internal.hpp"

namespace brv::ui {

namespace {

HCURSOR HandCursor() { return ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32649) /* IDC_HAND */); }

// An error that ends a command: shown in the standard error box, as every window handler's
// failure is.
void ShowError(HWND hwnd, const std::exception& error) {
  ::MessageBoxW(::GetAncestor(hwnd, GA_ROOT), Utf8ToWide(error.what()).c_str(), L"Brimvault", MB_OK | MB_ICONERROR);
}

// Asks for a single WM_MOUSELEAVE. The request ends once that is delivered, so each new entry of
// the mouse must call this again; the hover flags keep it to one call per entry.
void TrackLeave(HWND hwnd) {
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
  ::TrackMouseEvent(&track);
}

}  // namespace

// Ties the handle to its Window at WM_NCCREATE through the creation parameter; messages that
// arrive earlier get default handling. Exceptions derived from std::exception are caught here,
// since they must not travel through the system's callback frames.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    // Set this early so that messages sent during creation, such as WM_SIZE, already find the
    // handle in the Window.
    static_cast<Window*>(create->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* window = reinterpret_cast<Window*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!window) return ::DefWindowProcW(hwnd, message, wparam, lparam);
  try {
    return window->HandleMessage(message, wparam, lparam);
  } catch (const std::exception& error) {
    ShowError(hwnd, error);
    return 0;
  }
}

// Works as WindowProc does, but the creation parameter is the Control, and its owner handles the
// message.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<Window::Control*>(create->lpCreateParams)->hwnd = hwnd;
  }
  auto* control = reinterpret_cast<Window::Control*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!control) return ::DefWindowProcW(hwnd, message, wparam, lparam);
  try {
    return control->owner->HandleControlMessage(*control, message, wparam, lparam);
  } catch (const std::exception& error) {
    ShowError(hwnd, error);
    return 0;
  }
}

// Buttons, check boxes and the other system controls: hand cursor and bold-on-hover.
LRESULT CALLBACK StandardControlProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  auto* control = reinterpret_cast<Window::Control*>(data);
  switch (message) {
    case WM_SETCURSOR:
      if (control->spec.handCursor && LOWORD(lparam) == HTCLIENT) {
        ::SetCursor(HandCursor());
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      control->owner->MouseMoved(hwnd, wparam, lparam);
      if (control->hoverFont && !control->hover) {
        control->hover = true;
        TrackLeave(hwnd);
        ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(control->hoverFont.get()), TRUE);
      }
      break;
    case WM_MOUSELEAVE:
      if (control->hover) {
        control->hover = false;
        ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(control->font.get()), TRUE);
      }
      break;
    default:
      break;
  }
  return ::DefSubclassProc(hwnd, message, wparam, lparam);
}

LRESULT Window::HandleControlMessage(Control& control, UINT message, WPARAM wparam, LPARAM lparam) {
  HWND hwnd = control.hwnd;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd, &paint);
      PaintControl(control, dc);
      ::EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintControl(control, reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_SETCURSOR:
      if (control.spec.handCursor && LOWORD(lparam) == HTCLIENT) {
        ::SetCursor(HandCursor());
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (control.spec.onMouseDown) {
        control.spec.onMouseDown();
        return 0;
      }
      if (message == WM_LBUTTONDOWN && control.spec.onClick) ::SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP:
      if (::GetCapture() == hwnd) {
        ::ReleaseCapture();
        POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        RECT client{};
        ::GetClientRect(hwnd, &client);
        if (::PtInRect(&client, point) && control.spec.onClick) control.spec.onClick();
      }
      return 0;
    case WM_MOUSEMOVE:
      MouseMoved(hwnd, wparam, lparam);
      if (!control.hover && control.spec.hoverColor != CLR_INVALID) {
        control.hover = true;
        TrackLeave(hwnd);
        ::InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_MOUSELEAVE:
      if (control.hover) {
        control.hover = false;
        ::InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Controls on a panel report to the window that owns the panel.
      return ::SendMessageW(hwnd_, message, wparam, lparam);
    default:
      break;
  }
  return ::DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT Window::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  HWND self = hwnd_;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd_, &paint);
      MemoryDc source(dc);
      source.Select(backdrop_.get());
      RECT client{};
      ::GetClientRect(hwnd_, &client);
      ::BitBlt(dc, 0, 0, client.right, client.bottom, source.get(), 0, 0, SRCCOPY);
      ::EndPaint(hwnd_, &paint);
      return 0;
    }
    case WM_PRINTCLIENT: {
      MemoryDc source(reinterpret_cast<HDC>(wparam));
      source.Select(backdrop_.get());
      RECT client{};
      ::GetClientRect(hwnd_, &client);
      ::BitBlt(reinterpret_cast<HDC>(wparam), 0, 0, client.right, client.bottom, source.get(), 0, 0, SRCCOPY);
      return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      HWND child = reinterpret_cast<HWND>(lparam);
      Control* control = FindById(static_cast<UINT>(::GetDlgCtrlID(child)));
      bool onPanel = control && IsOnPanel(*control);
      ::SetBkColor(reinterpret_cast<HDC>(wparam), onPanel ? kPanelColour : spec_.background);
      return reinterpret_cast<LRESULT>(onPanel ? panelBrush_.get() : backgroundBrush_.get());
    }
    case WM_COMMAND: {
      // Enter and Escape, as the dialog keys deliver them.
      if (LOWORD(wparam) == IDOK && lparam == 0) {
        HWND focus = ::GetFocus();
        for (auto& c : controls_) {
          if (c->hwnd == focus && (c->spec.kind == ControlKind::Button || c->spec.kind == ControlKind::DropButton)) {
            ::SendMessageW(focus, BM_CLICK, 0, 0);
            return 0;
          }
        }
        if (spec_.onEnter) spec_.onEnter();
        return 0;
      }
      if (LOWORD(wparam) == IDCANCEL && lparam == 0) {
        if (spec_.onEscape) spec_.onEscape();
        return 0;
      }
      Control* control = FindById(LOWORD(wparam));
      if (!control) break;
      // A menu opened before the lock could still deliver its entry.
      if (locked_ && control->spec.kind == ControlKind::MenuItem) return 0;
      if (control->spec.kind == ControlKind::NumberEdit) {
        if (HIWORD(wparam) == EN_CHANGE && control->spec.onChange) control->spec.onChange();
        return 0;
      }
      if (control->spec.kind == ControlKind::MenuItem || HIWORD(wparam) == BN_CLICKED) {
        if (control->spec.kind == ControlKind::RadioButton) {
          SelectRadio(*control);
          return 0;
        }
        if (control->spec.onClick) control->spec.onClick();
        if (control->spec.kind == ControlKind::DropButton && !control->spec.popupMenu.empty()) {
          ShowPopupMenu(control->spec.popupMenu, control->spec.name);
        }
        return 0;
      }
      break;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lparam);
        Control* control = FindById(static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom))));
        info->lpszText = control ? const_cast<wchar_t*>(control->spec.hint.c_str()) : const_cast<wchar_t*>(L"");
        return 0;
      }
      Control* control = FindById(static_cast<UINT>(header->idFrom));
      if (control && control->onNotify) {
        if (const std::optional<LRESULT> result = control->onNotify(*header)) return *result;
      }
      if (control && header->code == DTN_DATETIMECHANGE && control->spec.onChange) {
        control->spec.onChange();
        return 0;
      }
      break;
    }
    case WM_TIMER: {
      auto it = timers_.find(static_cast<UINT>(wparam));
      if (it != timers_.end() && TimerEnabled(it->first)) it->second();
      return 0;
    }
    case WM_SHOWWINDOW:
      if (wparam) {
        ::GetCursorPos(&pointerAtShow_);
        hintsWaiting_ = true;
        ::SendMessageW(tooltip_, TTM_ACTIVATE, FALSE, 0);
      }
      if (wparam && onShow) onShow();
      break;
    case WM_SIZE:
      LayoutAnchors();
      RebuildBackdrop();
      ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
      return 0;
    case WM_WINDOWPOSCHANGING: {
      LRESULT result = ::DefWindowProcW(hwnd_, message, wparam, lparam);
      if (onPosChanging) onPosChanging(*reinterpret_cast<WINDOWPOS*>(lparam));
      return result;
    }
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wparam), *reinterpret_cast<RECT*>(lparam));
      return 0;
    case WM_CLOSE:
      if (onClose) {
        onClose();
      } else {
        ::DestroyWindow(hwnd_);
      }
      return 0;
    case WM_DESTROY:
      if (onDestroy) onDestroy();
      break;
    case WM_NCDESTROY:
      ::RemovePropW(hwnd_, kNameProperty);
      hwnd_ = nullptr;
      break;
    default:
      if (onMessage && onMessage(message, wparam, lparam)) return 0;
      break;
  }
  return ::DefWindowProcW(self, message, wparam, lparam);
}

void Window::MouseMoved(HWND control, WPARAM wparam, LPARAM lparam) {
  if (!hintsWaiting_) return;
  POINT now{};
  ::GetCursorPos(&now);
  if (now.x == pointerAtShow_.x && now.y == pointerAtShow_.y) return;
  hintsWaiting_ = false;
  ::SendMessageW(tooltip_, TTM_ACTIVATE, TRUE, 0);
  // The hint of the control under the pointer comes with this move, not only with the next.
  MSG move{control, WM_MOUSEMOVE, wparam, lparam, 0, {}};
  ::SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
}

bool HandleDialogKeys(MSG& message) {
  if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
  HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
  // Only the layer's own windows: a message box or a system dialog has its own loop.
  if (!root || !::GetPropW(root, kNameProperty)) return false;
  return ::IsDialogMessageW(root, &message) != FALSE;
}

}  // namespace brv::ui
