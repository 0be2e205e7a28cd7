// Drawing: the window's surface with its pictures, and the labels and pictures on it. Every
// control that the layer draws copies the part of the surface under it first, so texts and
// transparent pictures sit cleanly on the background; drawing goes through a memory bitmap.
#include "ui/window_internal.hpp"

namespace brv::ui {

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

RECT ChildRect(HWND child, HWND parent) {
  RECT rect{};
  ::GetWindowRect(child, &rect);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace

void Window::RebuildBackdrop() {
  if (!hwnd_) return;
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  const win::WindowDc windowDc(hwnd_);
  HDC screen = windowDc.get();
  backdrop_.reset(::CreateCompatibleBitmap(screen, client.right > 0 ? client.right : 1, client.bottom > 0 ? client.bottom : 1));
  MemoryDc dc(screen);
  dc.Select(backdrop_.get());
  ::FillRect(dc.get(), &client, backgroundBrush_.get());
  for (const auto& control : controls_) {
    const ControlSpec& s = control->spec;
    if (s.kind != ControlKind::Image || !control->bitmap || !s.visible || IsOnPanel(*control)) continue;
    if (!s.parent.empty()) continue;
    RECT rect = ChildRect(control->hwnd, hwnd_);
    SIZE size = BitmapSize(control->bitmap.get());
    MemoryDc source(screen);
    source.Select(control->bitmap.get());
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (!s.stretch) {
      // Unstretched pictures keep their own size, scaled only for the monitor's DPI.
      width = Scale(size.cx);
      height = Scale(size.cy);
    }
    ::GdiTransparentBlt(dc.get(), rect.left, rect.top, width, height, source.get(), 0, 0, size.cx, size.cy, kTransparent);
  }
}

COLORREF Window::SurfaceColour(const Control& control) const {
  return IsOnPanel(control) ? kPanelColour : spec_.background;
}

void Window::PaintControl(Control& control, HDC target) {
  RECT area{};
  ::GetClientRect(control.hwnd, &area);
  if (area.right <= 0 || area.bottom <= 0) return;
  UniqueBitmap buffer(::CreateCompatibleBitmap(target, area.right, area.bottom));
  MemoryDc dc(target);
  dc.Select(buffer.get());
  if (control.spec.kind == ControlKind::Panel) {
    PaintPanel(control, dc.get());
  } else if (IsOnPanel(control)) {
    UniqueBrush brush(::CreateSolidBrush(kPanelColour));
    ::FillRect(dc.get(), &area, brush.get());
  } else {
    RECT rect = ChildRect(control.hwnd, hwnd_);
    MemoryDc source(target);
    source.Select(backdrop_.get());
    ::BitBlt(dc.get(), 0, 0, area.right, area.bottom, source.get(), rect.left, rect.top, SRCCOPY);
  }
  if (control.spec.kind == ControlKind::Label) PaintLabel(control, dc.get(), area);
  if (control.spec.kind == ControlKind::Image && IsOnPanel(control) && control.bitmap) {
    SIZE size = BitmapSize(control.bitmap.get());
    MemoryDc source(target);
    source.Select(control.bitmap.get());
    ::GdiTransparentBlt(dc.get(), 0, 0, area.right, area.bottom, source.get(), 0, 0, size.cx, size.cy, kTransparent);
  }
  ::BitBlt(target, 0, 0, area.right, area.bottom, dc.get(), 0, 0, SRCCOPY);
}

void Window::PaintPanel(Control& control, HDC dc) {
  RECT area{};
  ::GetClientRect(control.hwnd, &area);
  UniqueBrush fill(::CreateSolidBrush(kPanelColour));
  ::FillRect(dc, &area, fill.get());
  UniqueBrush border(::CreateSolidBrush(kPanelBorder));
  ::FrameRect(dc, &area, border.get());
}

void Window::PaintLabel(Control& control, HDC dc, const RECT& area) {
  const ControlSpec& s = control.spec;
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, control.hover && s.hoverColor != CLR_INVALID ? s.hoverColor : s.color);
  HGDIOBJ old = ::SelectObject(dc, control.font.get());
  if (s.font.rotated) {
    // Turned text runs upwards from the bottom edge, its top towards the left.
    ::TextOutW(dc, Scale(1), area.bottom, s.caption.c_str(), static_cast<int>(s.caption.size()));
  } else {
    RECT rect = area;
    // Right-aligned captions stand beside buttons and may take two lines.
    UINT format = DT_NOPREFIX | (s.alignRight ? DT_RIGHT | DT_WORDBREAK : DT_LEFT) | (s.wrap ? DT_WORDBREAK : 0);
    ::DrawTextW(dc, s.caption.c_str(), static_cast<int>(s.caption.size()), &rect, format);
  }
  ::SelectObject(dc, old);
}

}  // namespace brv::ui
