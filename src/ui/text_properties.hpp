#pragma once
// Which properties a control kind has, and which of them take a text. Language files may name
// any property; only text properties change anything.
#include <string_view>

#include "lang/lang_system.hpp"
#include "ui/control_description.hpp"

namespace brv::ui {

enum class TextProperty { Caption, Hint };

// Applied: `which` tells the property; NotText: the kind has it but it takes no text;
// NoSuchProperty: the kind does not have it.
lang::TextOutcome ClassifyProperty(ControlKind kind, std::wstring_view property, TextProperty& which);

}  // namespace brv::ui
