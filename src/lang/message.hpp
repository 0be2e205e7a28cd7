#pragma once
// A message of the language files: its id in section misc and the built-in German text shown
// when the current file has no usable text for it. Each subsystem keeps its messages in one
// table, so every id and its German text are written once and the tables can be checked
// against the built-in files.
#include <span>
#include <string_view>

namespace brv::lang {

struct Message {
  const wchar_t* id;
  const wchar_t* german;
};

using MessageTable = std::span<const Message>;

// The message `id` of `table`, found while compiling: an id missing from its table does not build.
template <size_t N>
consteval const Message& In(const Message (&table)[N], std::wstring_view id) {
  for (const Message& message : table) {
    if (std::wstring_view(message.id) == id) return message;
  }
  throw "the message id is not in its table";
}

}  // namespace brv::lang
