#pragma once
// The parts of Window that its own source files share.
#include "ui/window.hpp"

namespace brv::ui {

// The backup list panel and other panels are drawn on this colour.
inline constexpr COLORREF kPanelColour = RGB(251, 251, 251);
inline constexpr COLORREF kPanelBorder = RGB(200, 206, 214);

struct Window::Control {
  ControlSpec spec;
  Window* owner = nullptr;
  HWND hwnd = nullptr;
  UINT id = 0;
  UniqueFont font;
  UniqueFont hoverFont;
  UniqueBitmap bitmap;
  win::UniqueMenu menu;
  bool hover = false;
  bool offForLock = false;  // turned off by SetLocked, to be turned on again when it ends
  size_t accessKey = std::wstring::npos;  // the caption's letter underlined as its access key
  ATOM atom = 0;
  std::function<std::optional<LRESULT>(NMHDR&)> onNotify;
};

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK StandardControlProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data);

}  // namespace brv::ui
