/*
 * Turns language files, or text already in memory, into a parsed INI document plus a list of its
 * sections. Both entry points end in FromDocument, so lookups through FindValue and walks over the
 * sections see the same content. The text helpers trim and expand single values.
 */
#include "lang/language_file.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/codepage.hpp"

namespace brv::lang {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

LanguageFile FromDocument(IniDocument document) {
  // The parameter is moved from here, so the sections must be taken from the document's new place.
  LanguageFile file{std::move(document), {}};
  file.sections = file.document.Sections();
  return file;
}

}  // namespace

bool SameName(std::wstring_view a, std::wstring_view b) { return IniNamesEqual(a, b); }

// Returns a view into the caller's text, which must outlive it; text of spaces and tabs alone
// becomes empty.
std::wstring_view TrimBlanks(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::wstring ExpandLineBreaks(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Pairs are taken from the left, and skipping the second tilde keeps it from starting another
    // pair: "a~~~b" gives a, a line break, then "~b".
    if (text[i] == L'~' && i + 1 < text.size() && text[i + 1] == L'~') {
      out += L"\r\n";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

LanguageFile ParseLanguageText(std::wstring_view text) {
  return FromDocument(IniDocument::ParseText(text, IniDialect::languageFile));
}

bool LanguageFile::FindValue(std::wstring_view section, std::wstring_view key, std::wstring& value) const {
  // Like the profile functions, only the first section of a name is searched.
  auto found = document.Value(section, key);
  // On a miss the caller's value stays unchanged.
  if (!found) return false;
  value = std::move(*found);
  return true;
}

LanguageFile ReadLanguageFile(const std::wstring& path) {
  // Binary mode passes the bytes on as stored, without line-end translation before the parser sees
  // them.
  std::ifstream in(std::filesystem::path(NativePath(path)), std::ios::binary);
  if (!in) return {};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromDocument(IniDocument::Parse(bytes, IniDialect::languageFile));
}

}  // namespace brv::lang
