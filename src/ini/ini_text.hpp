#pragma once
// The text of an INI file as the Windows profile functions see it: sections, keys and values,
// read from and written back to the file's own bytes. Lines the program does not change keep
// their exact bytes, so hand-made layout and comments survive every write.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brv {

enum class IniEncoding { ansi, windows1252, utf8, utf16le, utf16be };

// The rules a file follows. Profile files follow the Windows profile functions. Language files
// are Windows-1252 whatever the system's code page, keep quotes as part of a value and open a
// section only with a line that ends in "]".
enum class IniDialect { profile, languageFile };

// Section and key names match without regard to letter case.
bool IniNamesEqual(std::wstring_view a, std::wstring_view b);

class IniDocument {
 public:
  // Text without a byte-order mark is read in the ANSI code page (profile files) or in
  // Windows-1252 (language files).
  static IniDocument Parse(std::string_view bytes, IniDialect dialect = IniDialect::profile);
  // The same over text that is already decoded.
  static IniDocument ParseText(std::wstring_view text, IniDialect dialect = IniDialect::profile);
  std::string Serialize() const;
  IniEncoding encoding() const { return encoding_; }

  // The value of the first such key in the first such section, trimmed and (in profile files)
  // with one pair of enclosing quotes removed; nullopt when the key has no line there.
  std::optional<std::wstring> Value(std::wstring_view section, std::wstring_view key) const;
  // The keys of the first such section in file order; comment keys (";...") are not listed.
  std::vector<std::wstring> Keys(std::wstring_view section) const;
  struct Section {
    std::wstring name;                // between the brackets, blanks at either end removed
    std::vector<std::wstring> lines;  // every non-blank line, blanks at either end removed
  };
  // Every section in file order, also one whose name came before, each with its own lines.
  std::vector<Section> Sections() const;
  // The keys and values of the first such section in file order, values as Value() gives them,
  // in one pass: for sections of many keys, where a Value() per key would be quadratic.
  std::vector<std::pair<std::wstring, std::wstring>> Entries(std::wstring_view section) const;

  // Replaces the key's line, or appends it to its section, or appends the section.
  // Returns whether the text changed.
  bool Set(std::wstring_view section, std::wstring_view key, std::wstring_view value);
  // Appends a new section with these keys and values, in one pass. Values are written as given:
  // one that must keep blanks at its ends, or enclosing quotes, is quoted by the caller.
  void AppendSection(std::wstring_view section, const std::vector<std::pair<std::wstring, std::wstring>>& entries);
  // Removes the key's line; returns whether there was one.
  bool Remove(std::wstring_view section, std::wstring_view key);

 private:
  struct Line {
    std::wstring text;    // without its line break
    std::wstring ending;  // "\r\n", "\n", "\r", or empty for a last line without one
    std::string raw;      // the original bytes of text and ending
    bool changed = false;
  };
  struct Range {
    size_t header;  // index of the "[name]" line
    size_t end;     // one past the section's last line
  };

  std::optional<Range> FindSection(std::wstring_view section) const;
  std::optional<size_t> FindKey(const Range& range, std::wstring_view key) const;
  void AppendLine(size_t position, std::wstring text);
  void Represent(std::wstring_view text);

  IniDialect dialect_ = IniDialect::profile;
  IniEncoding encoding_ = IniEncoding::ansi;
  std::string bom_;
  bool reencode_ = false;  // every line must be written in the encoding anew
  std::vector<Line> lines_;
};

}  // namespace brv
