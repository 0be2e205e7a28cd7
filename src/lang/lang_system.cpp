#include "lang/lang_system.hpp"

#include <vector>

#include "common/codepage.hpp"
#include "lang/language_file.hpp"
#include "lang/message_text.hpp"

namespace brv::lang {

namespace {

std::vector<std::wstring_view> Split(std::wstring_view text, wchar_t separator) {
  std::vector<std::wstring_view> pieces;
  size_t pos = 0;
  for (size_t hit; (hit = text.find(separator, pos)) != std::wstring_view::npos; pos = hit + 1) {
    pieces.push_back(text.substr(pos, hit - pos));
  }
  pieces.push_back(text.substr(pos));
  return pieces;
}

void ApplyLine(std::wstring_view window, std::wstring_view line, LanguageTarget& windows) {
  // A text holding "=" or a name holding "." cannot be told apart from the line's structure,
  // so such lines are passed over rather than guessed at.
  std::vector<std::wstring_view> sides = Split(line, L'=');
  if (sides.size() != 2) return;
  std::vector<std::wstring_view> names = Split(TrimBlanks(sides[0]), L'.');
  if (names.size() != 2) return;
  std::wstring_view control = TrimBlanks(names[0]);
  std::wstring_view property = TrimBlanks(names[1]);
  std::wstring text = ExpandLineBreaks(TrimBlanks(sides[1]));
  if (windows.SetText(window, control, property, text) == TextOutcome::NoSuchProperty) {
    throw LanguageError(L"Eigenschaft " + std::wstring(property) + L" existiert nicht");
  }
}

}  // namespace

LanguageError::LanguageError(std::wstring message)
    : std::runtime_error(WideToUtf8(message)), message_(std::move(message)) {}

void Tlang_system::LoadLanguage(const std::wstring& LFile, LanguageTarget& windows) {
  lang_file_ = LFile;
  const LanguageFile file = ReadLanguageFile(LFile);
  for (const LanguageSection& section : file.sections) {
    std::wstring_view name = TrimBlanks(section.name);
    // The settings section may share a file with the texts; it never names a window.
    if (name == L"INFOS") continue;
    if (!windows.HasWindow(name)) continue;
    for (const std::wstring& line : section.lines) ApplyLine(name, line, windows);
  }
}

std::wstring Tlang_system::misc(const std::wstring& VAL, const std::wstring& KEY) const {
  return Text(Message{KEY.c_str(), VAL.c_str()});
}

std::wstring Tlang_system::Text(const Message& message) const {
  // Read afresh each time: a file edited while the program runs takes effect at once.
  return MessageIn(lang_file_.empty() ? LanguageFile{} : ReadLanguageFile(lang_file_), message);
}

void Tlang_system::SaveLanguage(std::wstring_view) const {}

}  // namespace brv::lang
