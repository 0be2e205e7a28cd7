#pragma once
// The translation component: applies a language file to the program's windows and looks up
// messages in it. The windows are reached through LanguageTarget, so this layer stays portable.
#include <stdexcept>
#include <string>
#include <string_view>

#include "lang/message.hpp"

namespace brv::lang {

enum class TextOutcome {
  NoControl,       // the window has no control or component of that name
  Applied,         // the text property was set
  NotText,         // the property exists but takes no text; nothing changes
  NoSuchProperty,  // the control has no property of that name
};

// The program's windows as the language file addresses them: by window name and control name,
// case ignored.
class LanguageTarget {
 public:
  virtual ~LanguageTarget() = default;
  virtual bool HasWindow(std::wstring_view window) const = 0;
  virtual TextOutcome SetText(std::wstring_view window, std::wstring_view control,
                              std::wstring_view property, const std::wstring& text) = 0;
};

// Raised when a language file names a property that its control does not have; the load stops
// at that line.
class LanguageError : public std::runtime_error {
 public:
  explicit LanguageError(std::wstring message);
  const std::wstring& message() const { return message_; }

 private:
  std::wstring message_;
};

class Tlang_system {
 public:
  // Remembers `LFile` for later lookups, then applies its window sections in file order.
  void LoadLanguage(const std::wstring& LFile, LanguageTarget& windows);

  // The message `KEY` from section misc of the current file, read afresh; `VAL` is the built-in
  // default used when the file has no usable text.
  std::wstring misc(const std::wstring& VAL, const std::wstring& KEY) const;
  // The same lookup for a message of the tables.
  std::wstring Text(const Message& message) const;

  // Kept for the "/dev" switch, which calls it for each window; it saves nothing.
  void SaveLanguage(std::wstring_view AForm) const;

 private:
  std::wstring lang_file_;
};

}  // namespace brv::lang
