#include "ini/ini_text.hpp"

#include "common/case_fold.hpp"
#include "common/codepage.hpp"

namespace brv {

namespace {

// Blanks as the profile functions trim them; ^Z is an old DOS end-of-file mark.
bool IsBlank(wchar_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == 0x20; }

std::wstring_view TrimLeft(std::wstring_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}
std::wstring_view TrimRight(std::wstring_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}
std::wstring_view Trim(std::wstring_view s) { return TrimRight(TrimLeft(s)); }

// Name and value are views into the text given to ParseLine, so they hold only while that text
// lives unmodified.
struct ParsedLine {
  enum class Kind { blank, section, entry, other } kind = Kind::other;
  std::wstring_view name;   // section name or key
  std::wstring_view value;  // trimmed, quotes still on
};

ParsedLine ParseLine(std::wstring_view text, IniDialect dialect) {
  ParsedLine p;
  std::wstring_view t = Trim(text);
  if (t.empty()) {
    p.kind = ParsedLine::Kind::blank;
    return p;
  }
  if (t.front() == L'[') {
    // "[a]b" opens section "a" in a profile file, where the first "]" closes the name. In a
    // language file the last character must be the "]", so the same line falls through to the key
    // test and, having no "=", ends as other.
    size_t close = dialect == IniDialect::languageFile ? (t.back() == L']' ? t.size() - 1 : std::wstring_view::npos)
                                                         : t.find(L']');
    if (close != std::wstring_view::npos) {
      p.kind = ParsedLine::Kind::section;
      p.name = Trim(t.substr(1, close - 1));
      return p;
    }
  }
  size_t eq = t.find(L'=');
  if (eq == std::wstring_view::npos) return p;
  p.kind = ParsedLine::Kind::entry;
  // Only the first "=" splits: "a=b=c" is key "a" with value "b=c". Comments get no kind of their
  // own, so "; x=1" becomes an entry named "; x".
  p.name = TrimRight(t.substr(0, eq));
  p.value = TrimLeft(t.substr(eq + 1));
  return p;
}

std::wstring Unquote(std::wstring_view v) {
  // The size test keeps a lone quote character from counting as both ends of a pair. Mixed quotes
  // stay, and only the outermost pair goes.
  if (v.size() >= 2 && (v.front() == L'"' || v.front() == L'\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return std::wstring(v);
}

std::string Encode(std::wstring_view text, IniEncoding encoding) {
  switch (encoding) {
    case IniEncoding::ansi:
      return WideToAnsi(text);
    case IniEncoding::windows1252:
      return WideToWindows1252(text);
    case IniEncoding::utf8:
      return WideToUtf8(text);
    case IniEncoding::utf16le:
    case IniEncoding::utf16be: {
      std::u16string units = WideToUtf16(text);
      std::string out;
      out.reserve(units.size() * 2);
      for (char16_t u : units) {
        char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        if (encoding == IniEncoding::utf16le) {
          out += lo;
          out += hi;
        } else {
          out += hi;
          out += lo;
        }
      }
      return out;
    }
  }
  return {};
}

}  // namespace

// Folding maps one character to one character, so names of different length can never match.
bool IniNamesEqual(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

IniDocument IniDocument::Parse(std::string_view bytes, IniDialect dialect) {
  IniDocument doc;
  doc.dialect_ = dialect;
  if (dialect == IniDialect::languageFile) doc.encoding_ = IniEncoding::windows1252;
  auto starts = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
  if (starts("\xFF\xFE")) {
    doc.encoding_ = IniEncoding::utf16le;
    doc.bom_ = "\xFF\xFE";
  } else if (starts("\xFE\xFF")) {
    doc.encoding_ = IniEncoding::utf16be;
    doc.bom_ = "\xFE\xFF";
  } else if (starts("\xEF\xBB\xBF")) {
    doc.encoding_ = IniEncoding::utf8;
    doc.bom_ = "\xEF\xBB\xBF";
  }
  std::string_view body = bytes.substr(doc.bom_.size());
  const bool wide = doc.encoding_ == IniEncoding::utf16le || doc.encoding_ == IniEncoding::utf16be;
  const size_t unit = wide ? 2 : 1;
  const size_t count = body.size() / unit;  // a stray odd byte at the end of UTF-16 text is no character
  auto at = [&](size_t i) -> char16_t {
    if (!wide) return static_cast<unsigned char>(body[i]);
    auto b0 = static_cast<unsigned char>(body[2 * i]), b1 = static_cast<unsigned char>(body[2 * i + 1]);
    return doc.encoding_ == IniEncoding::utf16le ? static_cast<char16_t>(b0 | (b1 << 8))
                                                 : static_cast<char16_t>((b0 << 8) | b1);
  };
  auto decode = [&](size_t from, size_t to) -> std::wstring {
    std::string_view slice = body.substr(from * unit, (to - from) * unit);
    switch (doc.encoding_) {
      case IniEncoding::ansi:
        return AnsiToWide(slice);
      case IniEncoding::windows1252:
        return Windows1252ToWide(slice);
      case IniEncoding::utf8:
        return Utf8ToWide(slice);
      default: {
        std::u16string units;
        for (size_t i = from; i < to; ++i) units += at(i);
        return Utf16ToWide(units);
      }
    }
  };

  size_t i = 0;
  while (i < count) {
    size_t start = i;
    while (i < count && at(i) != u'\r' && at(i) != u'\n') ++i;
    size_t textEnd = i;
    if (i < count && at(i) == u'\r') ++i;
    if (i < count && at(i) == u'\n' && (i == textEnd || at(i - 1) == u'\r')) ++i;
    Line line;
    line.text = decode(start, textEnd);
    for (size_t k = textEnd; k < i; ++k) line.ending += static_cast<wchar_t>(at(k));
    line.raw = std::string(body.substr(start * unit, (i - start) * unit));
    doc.lines_.push_back(std::move(line));
  }
  return doc;
}

IniDocument IniDocument::ParseText(std::wstring_view text, IniDialect dialect) {
  IniDocument doc;
  doc.dialect_ = dialect;
  if (dialect == IniDialect::languageFile) doc.encoding_ = IniEncoding::windows1252;
  size_t i = 0;
  while (i < text.size()) {
    size_t start = i;
    while (i < text.size() && text[i] != L'\r' && text[i] != L'\n') ++i;
    size_t textEnd = i;
    if (i < text.size() && text[i] == L'\r') ++i;
    if (i < text.size() && text[i] == L'\n' && (i == textEnd || text[i - 1] == L'\r')) ++i;
    Line line;
    line.text = text.substr(start, textEnd - start);
    line.ending = text.substr(textEnd, i - textEnd);
    line.raw = Encode(line.text + line.ending, doc.encoding_);
    doc.lines_.push_back(std::move(line));
  }
  return doc;
}

std::vector<IniDocument::Section> IniDocument::Sections() const {
  std::vector<Section> sections;
  for (const Line& line : lines_) {
    ParsedLine p = ParseLine(line.text, dialect_);
    if (p.kind == ParsedLine::Kind::section) {
      // A repeated name starts a new element instead of joining the earlier one. Lines before the
      // first header belong to no section and are left out.
      sections.push_back({std::wstring(p.name), {}});
    } else if (!sections.empty() && p.kind != ParsedLine::Kind::blank) {
      sections.back().lines.emplace_back(Trim(line.text));
    }
  }
  return sections;
}

std::string IniDocument::Serialize() const {
  std::string out = bom_;
  for (const Line& line : lines_) {
    // After a change of encoding the raw bytes no longer fit the rest of the file, so reencode_
    // overrules an unchanged line.
    if (!line.changed && !reencode_)
      out += line.raw;
    else
      out += Encode(line.text + line.ending, encoding_);
  }
  return out;
}

std::optional<IniDocument::Range> IniDocument::FindSection(std::wstring_view section) const {
  section = Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    ParsedLine p = ParseLine(lines_[i].text, dialect_);
    if (p.kind != ParsedLine::Kind::section || !IniNamesEqual(p.name, section)) continue;
    // The section runs up to the next header of any name, or to the end of the document. The
    // returned indexes hold only until a line is inserted or erased.
    size_t end = i + 1;
    while (end < lines_.size() && ParseLine(lines_[end].text, dialect_).kind != ParsedLine::Kind::section) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> IniDocument::FindKey(const Range& range, std::wstring_view key) const {
  key = Trim(key);
  for (size_t i = range.header + 1; i < range.end; ++i) {
    ParsedLine p = ParseLine(lines_[i].text, dialect_);
    // The first match wins, so a later duplicate of the key is never read or changed while this
    // one stands.
    if (p.kind == ParsedLine::Kind::entry && IniNamesEqual(p.name, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::wstring> IniDocument::Value(std::wstring_view section, std::wstring_view key) const {
  auto range = FindSection(section);
  if (!range) return std::nullopt;
  auto index = FindKey(*range, key);
  if (!index) return std::nullopt;
  std::wstring_view value = ParseLine(lines_[*index].text, dialect_).value;
  return dialect_ == IniDialect::languageFile ? std::wstring(value) : Unquote(value);
}

std::vector<std::pair<std::wstring, std::wstring>> IniDocument::Entries(std::wstring_view section) const {
  std::vector<std::pair<std::wstring, std::wstring>> entries;
  auto range = FindSection(section);
  if (!range) return entries;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    ParsedLine p = ParseLine(lines_[i].text, dialect_);
    if (p.kind != ParsedLine::Kind::entry || p.name.empty() || p.name.front() == L';') continue;
    entries.emplace_back(std::wstring(p.name),
                         dialect_ == IniDialect::languageFile ? std::wstring(p.value) : Unquote(p.value));
  }
  return entries;
}

std::vector<std::wstring> IniDocument::Keys(std::wstring_view section) const {
  std::vector<std::wstring> keys;
  auto range = FindSection(section);
  if (!range) return keys;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    ParsedLine p = ParseLine(lines_[i].text, dialect_);
    // Leaves out comment lines that happen to contain "=", and lines such as "=x" whose key is
    // empty.
    if (p.kind == ParsedLine::Kind::entry && !p.name.empty() && p.name.front() != L';')
      keys.emplace_back(p.name);
  }
  return keys;
}

// A text the ANSI code page cannot hold would be stored mangled (a path would then name
// another folder), so such a file turns into UTF-16, which the profile functions read as well.
void IniDocument::Represent(std::wstring_view text) {
  // The other encodings are Unicode and can hold the text, so only an ANSI document may need to
  // switch.
  if (encoding_ != IniEncoding::ansi) return;
  bool lossless = true;
  WideToAnsi(text, &lossless);
  if (lossless) return;
  encoding_ = IniEncoding::utf16le;
  bom_ = "\xFF\xFE";
  // The raw bytes of untouched lines are still ANSI; copying them behind a UTF-16 mark would mix
  // two encodings in one file.
  reencode_ = true;
}

void IniDocument::AppendLine(size_t position, std::wstring text) {
  // A last line without a break would run together with the new text, so it gets one first and is
  // marked changed, as its raw bytes lack it.
  if (position > 0 && lines_[position - 1].ending.empty()) {
    lines_[position - 1].ending = L"\r\n";
    lines_[position - 1].changed = true;
  }
  Line line;
  line.text = std::move(text);
  line.ending = L"\r\n";
  line.changed = true;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position), std::move(line));
}

bool IniDocument::Set(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
  section = Trim(section);
  key = Trim(key);
  value = Trim(value);
  auto range = FindSection(section);
  std::optional<size_t> index;
  if (range) index = FindKey(*range, key);
  // Compares with the quotes still on: setting abc over a stored "abc" in quotes rewrites the
  // line, although Value reads the same from both.
  if (index && ParseLine(lines_[*index].text, dialect_).value == value) return false;

  Represent(std::wstring(section) + std::wstring(key) + std::wstring(value));
  if (!range) {
    AppendLine(lines_.size(), L"[" + std::wstring(section) + L"]");
    AppendLine(lines_.size(), std::wstring(key) + L"=" + std::wstring(value));
  } else if (index) {
    Line& line = lines_[*index];
    // The key keeps the spelling it has in the file, while blanks around "=" go. The name is a
    // view into line.text, so the new text is built completely before it is assigned.
    line.text = std::wstring(ParseLine(line.text, dialect_).name) + L"=" + std::wstring(value);
    line.changed = true;
  } else {
    // After the section's last non-blank line, so blank lines before the next section stay there.
    size_t last = range->header;
    // With the header at 0, an entry at 1, a blank at 2 and the next header at 3, last ends as 1
    // and the new line goes in at 2. An empty section keeps last at its header.
    for (size_t i = range->header + 1; i < range->end; ++i)
      if (ParseLine(lines_[i].text, dialect_).kind != ParsedLine::Kind::blank) last = i;
    AppendLine(last + 1, std::wstring(key) + L"=" + std::wstring(value));
  }
  return true;
}

void IniDocument::AppendSection(std::wstring_view section,
                                const std::vector<std::pair<std::wstring, std::wstring>>& entries) {
  section = Trim(section);
  Represent(section);
  for (const auto& [key, value] : entries) Represent(key + value);
  AppendLine(lines_.size(), L"[" + std::wstring(section) + L"]");
  lines_.reserve(lines_.size() + entries.size());
  for (const auto& [key, value] : entries) AppendLine(lines_.size(), std::wstring(Trim(key)) + L"=" + value);
}

bool IniDocument::Remove(std::wstring_view section, std::wstring_view key) {
  auto range = FindSection(section);
  if (!range) return false;
  auto index = FindKey(*range, key);
  if (!index) return false;
  // Only the first match goes, so a later duplicate in the same section becomes the line that
  // Value finds. The header stays even when its section is now empty.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*index));
  return true;
}

}  // namespace brv
