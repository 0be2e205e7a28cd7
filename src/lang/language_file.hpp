#pragma once
// A language file read into its sections and lines, in file order. Language files are small
// INI files in the ANSI code page, read with the INI library's language-file rules.
#include <string>
#include <string_view>
#include <vector>

#include "ini/ini_text.hpp"

namespace brv::lang {

using LanguageSection = IniDocument::Section;

struct LanguageFile {
  IniDocument document;
  std::vector<LanguageSection> sections;

  // The value of `key` in the first section named `section` (both compared without regard to
  // case), blanks at either end removed; false when the file has no such line.
  bool FindValue(std::wstring_view section, std::wstring_view key, std::wstring& value) const;
};

LanguageFile ParseLanguageText(std::wstring_view text);

// Reads and decodes the file; a missing or unreadable file reads as empty.
LanguageFile ReadLanguageFile(const std::wstring& path);

// Case-insensitive comparison of names, as the INI files compare them.
bool SameName(std::wstring_view a, std::wstring_view b);

std::wstring_view TrimBlanks(std::wstring_view text);

// Every "~~" becomes a line break (CR LF).
std::wstring ExpandLineBreaks(std::wstring_view text);

}  // namespace brv::lang
