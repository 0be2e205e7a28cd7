/*
 * Turns the bytes of a .reg file into lines and builds a smaller file from some of them. The data
 * passes through DecodeRegText, SplitLines, KeepRegistrationLines and BuildRegistrationFile in
 * that order, and no state is kept between them. QuoteArgument is independent of that path and
 * serves command lines.
 */
#include "registry/reg_text.hpp"

#include "common/codepage.hpp"

namespace brv::registry {

namespace {
std::u16string Utf16Units(std::string_view bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first)));
  }
  return units;
}

// Blanks after the backslash are ignored; an empty or blank line does not continue.
bool EndsWithContinuation(const std::wstring& line) {
  const auto last = line.find_last_not_of(L" \t");
  return last != std::wstring::npos && line[last] == L'\\';
}
}  // namespace

std::wstring DecodeRegText(std::string_view bytes) {
  // The mark is cut off before decoding; left in, it would become part of the first line and spoil
  // comparisons with the header.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return Utf8ToWide(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFF\xFE") return Utf16ToWide(Utf16Units(bytes.substr(2), false));
  if (bytes.substr(0, 2) == "\xFE\xFF") return Utf16ToWide(Utf16Units(bytes.substr(2), true));
  return AnsiToWide(bytes);
}

std::vector<std::wstring> SplitLines(std::wstring_view text) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    // CR LF counts as one break: "a", CR LF, CR LF, "b" gives "a", an empty line and "b".
    start = end + ((text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ? 2 : 1);
  }
  return lines;
}

std::vector<std::wstring> KeepRegistrationLines(const std::vector<std::wstring>& lines) {
  std::vector<std::wstring> kept;
  bool continuing = false;
  for (const auto& line : lines) {
    if (continuing || line.find(L"\"RegistrationBlock") != std::wstring::npos) {
      kept.push_back(line);
      // Each kept line decides anew whether the next one belongs to the value, whatever that next
      // line holds.
      continuing = EndsWithContinuation(line);
    }
  }
  return kept;
}

std::string BuildRegistrationFile(const std::vector<std::wstring>& keptLines) {
  std::wstring text = L"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\RIT\\The Bat!]\r\n";
  for (const auto& line : keptLines) {
    text += line;
    text += L"\r\n";
  }
  return WideToAnsi(text);
}

std::wstring QuoteArgument(const std::wstring& argument) {
  // The rules of CommandLineToArgvW and the C runtime: backslashes count only before a quote.
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // A quote doubles the backslashes before it and adds one for itself: a\"b becomes "a\\\"b".
    if (c == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

}  // namespace brv::registry
