#pragma once
// A language file read into its sections and lines, in file order. Language files are small
// INI-style texts in the ANSI code page; every reader here works on the decoded text.
#include <string>
#include <string_view>
#include <vector>

namespace brv::lang {

struct LanguageSection {
  std::wstring name;                // as written between the brackets
  std::vector<std::wstring> lines;  // the section's lines, blanks at either end removed
};

struct LanguageFile {
  std::vector<LanguageSection> sections;

  // The value of `key` in the first section named `section` (both compared without regard to
  // case), blanks at either end removed; false when the file has no such line.
  bool FindValue(std::wstring_view section, std::wstring_view key, std::wstring& value) const;
};

LanguageFile ParseLanguageText(std::wstring_view text);

// Reads and decodes the file; a missing or unreadable file reads as empty.
LanguageFile ReadLanguageFile(const std::wstring& path);

// Case-insensitive comparison of names (ASCII letters and the Latin-1 range).
bool SameName(std::wstring_view a, std::wstring_view b);

std::wstring_view TrimBlanks(std::wstring_view text);

// Every "~~" becomes a line break (CR LF).
std::wstring ExpandLineBreaks(std::wstring_view text);

}  // namespace brv::lang
