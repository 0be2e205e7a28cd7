#include "ui/text_properties.hpp"

#include <initializer_list>

#include "lang/language_file.hpp"

namespace brv::ui {

namespace {

bool HasCaption(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
    case ControlKind::Button:
    case ControlKind::DropButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::Panel:
    case ControlKind::MenuItem:
      return true;
    default:
      return false;
  }
}

// Menu entries count as having a hint; the pop-up menu itself does not.
bool HasHint(ControlKind kind) { return kind != ControlKind::PopupMenu; }

bool IsOneOf(std::wstring_view property, std::initializer_list<const wchar_t*> names) {
  for (const wchar_t* name : names) {
    if (lang::SameName(property, name)) return true;
  }
  return false;
}

// Properties every visual control has that are not texts.
bool IsCommonNonText(ControlKind kind, std::wstring_view property) {
  // Menus and their entries have no place or size of their own, so they are answered before the
  // general list: "Left" is a known property of a button but not of a menu entry.
  if (kind == ControlKind::PopupMenu) return IsOneOf(property, {L"Name", L"Tag", L"AutoPopup"});
  if (kind == ControlKind::MenuItem) return IsOneOf(property, {L"Name", L"Tag", L"Enabled", L"Visible", L"Checked"});
  return IsOneOf(property, {L"Name", L"Tag", L"Left", L"Top", L"Width", L"Height", L"Visible", L"Enabled",
                            L"Cursor", L"ShowHint", L"Font", L"Align", L"Anchors"});
}

bool IsKindNonText(ControlKind kind, std::wstring_view property) {
  switch (kind) {
    case ControlKind::Label:
      return IsOneOf(property, {L"Alignment", L"AutoSize", L"Color", L"Transparent", L"WordWrap", L"Layout"});
    case ControlKind::Image:
      return IsOneOf(property, {L"Picture", L"Stretch", L"Center", L"Proportional", L"Transparent"});
    case ControlKind::CheckBox:
      return IsOneOf(property, {L"Checked", L"State", L"TabStop", L"Color"});
    case ControlKind::RadioButton:
      return IsOneOf(property, {L"Checked", L"TabStop", L"Color"});
    case ControlKind::NumberEdit:
      return IsOneOf(property, {L"Text", L"MaxLength", L"NumbersOnly", L"ReadOnly", L"TabStop"});
    case ControlKind::Button:
    case ControlKind::DropButton:
      return IsOneOf(property, {L"Default", L"Cancel", L"TabStop", L"ModalResult"});
    case ControlKind::TimePicker:
      return IsOneOf(property, {L"Time", L"Date", L"Kind", L"TabStop"});
    case ControlKind::ListView:
      return IsOneOf(property, {L"Columns", L"Items", L"RowSelect", L"GridLines", L"ViewStyle", L"TabStop"});
    case ControlKind::ProgressBar:
      return IsOneOf(property, {L"Position", L"Min", L"Max"});
    case ControlKind::TreeView:
      return IsOneOf(property, {L"Items", L"CheckBoxes", L"ShowLines", L"TabStop"});
    case ControlKind::Panel:
      return IsOneOf(property, {L"Color", L"BevelOuter", L"BevelInner"});
    default:
      return false;
  }
}

}  // namespace

// `which` is written just when the result is Applied; otherwise the caller's value stays
// untouched. For a label, "Caption" gives Applied and "Left" gives NotText. For a time picker,
// "Caption" gives NoSuchProperty, since it is in neither of the lists that apply to it.
lang::TextOutcome ClassifyProperty(ControlKind kind, std::wstring_view property, TextProperty& which) {
  if (HasCaption(kind) && lang::SameName(property, L"Caption")) {
    which = TextProperty::Caption;
    return lang::TextOutcome::Applied;
  }
  if (HasHint(kind) && lang::SameName(property, L"Hint")) {
    which = TextProperty::Hint;
    return lang::TextOutcome::Applied;
  }
  if (IsCommonNonText(kind, property) || IsKindNonText(kind, property)) return lang::TextOutcome::NotText;
  return lang::TextOutcome::NoSuchProperty;
}

}  // namespace brv::ui
