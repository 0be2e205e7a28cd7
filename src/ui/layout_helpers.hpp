/*
 * Builds ControlSpec values from positional arguments, so that a window description needs little
 * more than one line per control. The helpers return the spec by value, and the caller can still
 * adjust fields before adding it to the window's list; fields not set here keep the ControlSpec
 * defaults.
 */
#pragma once
// Short constructors for the entries of the window descriptions.
#include <functional>

#include "ui/control_description.hpp"

namespace brv::ui {

// Colours the windows share.
inline constexpr COLORREF kLinkColour = RGB(53, 95, 132);
inline constexpr COLORREF kHoverColour = RGB(0, 0, 0);
inline constexpr COLORREF kWindowColour = RGB(243, 243, 243);

}  // namespace brv::ui

namespace brv::ui::layout {

inline ControlSpec Picture(const wchar_t* name, int left, int top, int width, int height, const wchar_t* bitmap) {
  ControlSpec c;
  c.name = name;
  c.kind = ControlKind::Image;
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  c.bitmap = bitmap;
  return c;
}

inline ControlSpec Text(const wchar_t* name, int left, int top, int width, int height, const wchar_t* caption) {
  ControlSpec c;
  c.name = name;
  c.kind = ControlKind::Label;
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  c.caption = caption;
  c.color = RGB(38, 50, 64);
  return c;
}

inline ControlSpec Link(const wchar_t* name, int left, int top, int width, int height, const wchar_t* caption) {
  // Text sets its own colour, so the link colour has to be assigned afterwards.
  ControlSpec c = Text(name, left, top, width, height, caption);
  c.color = kLinkColour;
  c.hoverColor = kHoverColour;
  c.handCursor = true;
  return c;
}

inline ControlSpec Push(const wchar_t* name, ControlKind kind, int left, int top, int width, int height,
                 const wchar_t* caption) {
  ControlSpec c;
  c.name = name;
  c.kind = kind;
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  c.caption = caption;
  return c;
}

// Captures `events` by reference and the member pointer by value: the object must live as long as
// any copy of the returned function. A virtual handler is dispatched at call time, so a derived
// class's override runs.
template <typename Events>
std::function<void()> Bind(Events& events, void (Events::*handler)()) {
  return [&events, handler] { (events.*handler)(); };
}

}  // namespace brv::ui::layout
