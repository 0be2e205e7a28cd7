#include "lang/language_file.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/codepage.hpp"

namespace brv::lang {

namespace {

wchar_t FoldCase(wchar_t c) {
  if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<wchar_t>(c - 32);
  return c;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

bool SameName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

std::wstring_view TrimBlanks(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::wstring ExpandLineBreaks(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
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
  LanguageFile file;
  LanguageSection* current = nullptr;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find_first_of(L"\r\n", pos);
    if (end == std::wstring_view::npos) end = text.size();
    std::wstring_view line = TrimBlanks(text.substr(pos, end - pos));
    if (line.size() >= 2 && line.front() == L'[' && line.back() == L']') {
      file.sections.push_back({std::wstring(line.substr(1, line.size() - 2)), {}});
      current = &file.sections.back();
    } else if (current && !line.empty()) {
      current->lines.emplace_back(line);
    }
    if (end == text.size()) break;
    // One line end is CR LF, a lone CR or a lone LF.
    pos = end + ((text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ? 2 : 1);
  }
  return file;
}

bool LanguageFile::FindValue(std::wstring_view section, std::wstring_view key,
                             std::wstring& value) const {
  for (const LanguageSection& s : sections) {
    if (!SameName(TrimBlanks(s.name), section)) continue;
    for (const std::wstring& line : s.lines) {
      size_t eq = line.find(L'=');
      if (eq == std::wstring::npos) continue;
      if (!SameName(TrimBlanks(std::wstring_view(line).substr(0, eq)), key)) continue;
      value = TrimBlanks(std::wstring_view(line).substr(eq + 1));
      return true;
    }
    // Like the profile functions, only the first section of a name is searched.
    return false;
  }
  return false;
}

LanguageFile ReadLanguageFile(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(NativePath(path)), std::ios::binary);
  if (!in) return {};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseLanguageText(AnsiToWide(bytes));
}

}  // namespace brv::lang
