#include "registry/reg_rewrite.hpp"

#include <algorithm>
#include "common/case_fold.hpp"
#include "common/codepage.hpp"
#include "common/path_rules.hpp"
#include "registry/reg_import_check.hpp"
#include "registry/reg_text.hpp"

namespace brv::registry {

namespace {

constexpr wchar_t kMailClientKey[] = L"HKEY_CURRENT_USER\\Software\\RIT\\The Bat!";

bool SameName(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return FoldCase(x) == FoldCase(y); });
}

// A quoted text of a value line from `at` (its opening quote): the text without its escapes,
// and `at` moved past the closing quote. Nothing when the quote is not closed.
std::optional<std::wstring> ReadQuoted(const std::wstring& line, size_t& at) {
  std::wstring text;
  for (size_t i = at + 1; i < line.size(); ++i) {
    if (line[i] == L'\\' && i + 1 < line.size()) {
      text += line[++i];
    } else if (line[i] == L'"') {
      at = i + 1;
      return text;
    } else {
      text += line[i];
    }
  }
  return std::nullopt;
}

std::wstring Quoted(const std::wstring& text) {
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    if (c == L'\\' || c == L'"') out += L'\\';
    out += c;
  }
  return out + L"\"";
}

// A plain string value: "name"="text" and nothing after it.
struct StringValue {
  std::wstring rawName;  // as written, quotes and escapes included
  std::wstring name, data;
};

std::optional<StringValue> ReadStringValue(const std::wstring& line) {
  if (line.empty() || line[0] != L'"') return std::nullopt;
  size_t at = 0;
  std::optional<std::wstring> name = ReadQuoted(line, at);
  if (!name || at + 1 >= line.size() || line[at] != L'=' || line[at + 1] != L'"') return std::nullopt;
  StringValue value{line.substr(0, at), *name, {}};
  size_t dataAt = at + 1;
  std::optional<std::wstring> data = ReadQuoted(line, dataAt);
  if (!data || dataAt != line.size()) return std::nullopt;
  value.data = *data;
  return value;
}

// `folder` spelled as `like` ends: with a trailing backslash or without.
std::wstring AsWritten(const std::wstring& folder, const std::wstring& like) {
  std::wstring out = WithoutTrailingBackslash(folder);
  const bool likeEndsInSeparator = !like.empty() && (like.back() == L'\\' || like.back() == L'/');
  if (likeEndsInSeparator && (out.empty() || out.back() != L'\\')) out += L'\\';
  return out;
}

std::wstring NewData(const std::wstring& key, const StringValue& value, const MailClientFolders& folders,
                     const std::vector<FolderMove>& moves) {
  if (SameName(key, kMailClientKey)) {
    if (!folders.program.empty() && (SameName(value.name, L"ProgramDir") || SameName(value.name, L"ProgramDir64")))
      return AsWritten(folders.program, value.data);
    if (!folders.mail.empty() && SameName(value.name, L"Working Directory")) return AsWritten(folders.mail, value.data);
  }
  for (const FolderMove& move : moves)
    if (std::optional<std::wstring> moved = ReplaceLeadingFolder(value.data, move.from, move.to)) return *moved;
  return value.data;
}

}  // namespace

RewrittenExport RewriteExportFolders(std::string_view bytes, const MailClientFolders& folders,
                                     const std::vector<FolderMove>& moves) {
  RewrittenExport result;
  const bool unicode = bytes.substr(0, 2) == "\xFF\xFE";
  const std::wstring text = DecodeRegText(bytes);
  // The innermost folder first: a user folder inside the mail folder follows its own move.
  std::vector<FolderMove> ordered = moves;
  std::stable_sort(ordered.begin(), ordered.end(), [](const FolderMove& a, const FolderMove& b) {
    return ComparablePath(a.from).size() > ComparablePath(b.from).size();
  });
  std::erase_if(ordered, [](const FolderMove& move) { return ComparablePath(move.from) == ComparablePath(move.to); });

  std::wstring out;
  std::wstring key;
  for (const std::wstring& line : SplitLines(text)) {
    std::wstring written = line;
    if (!line.empty() && line[0] == L'[') {
      const size_t close = line.find_last_of(L']');
      key = close == std::wstring::npos ? std::wstring() : line.substr(1, close - 1);
    } else if (std::optional<StringValue> value = ReadStringValue(line)) {
      const std::wstring data = NewData(key, *value, folders, ordered);
      if (data != value->data) {
        result.changes.push_back({key, value->name, value->data, data});
        written = value->rawName + L"=" + Quoted(data);
      }
    }
    out += written + L"\r\n";
  }

  if (unicode) {
    const std::u16string units = WideToUtf16(out);
    result.bytes = "\xFF\xFE";
    for (char16_t unit : units) {
      result.bytes += static_cast<char>(unit & 0xFF);
      result.bytes += static_cast<char>(unit >> 8);
    }
  } else {
    bool lossless = true;
    result.bytes = WideToAnsi(out, &lossless);
    if (!lossless) {
      // An old-style export holds only what the code page can write; a folder outside it would
      // be imported as a different name.
      result.bytes.clear();
      result.refusal = RewrittenExport::Refusal::CodePage;
      return result;
    }
  }
  if (!CheckImportFile(result.bytes).Accepted()) {
    result.bytes.clear();
    result.refusal = RewrittenExport::Refusal::ImportCheck;
  }
  return result;
}

}  // namespace brv::registry
