#pragma once
// The text of a profile (INI) file as the Windows profile functions see it: sections, keys
// and values, read from and written back to the file's own bytes. Lines the program does not
// change keep their exact bytes, so hand-made layout and comments survive every write.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

enum class IniEncoding { ansi, utf8, utf16le, utf16be };

// Section and key names match without regard to letter case.
bool IniNamesEqual(std::wstring_view a, std::wstring_view b);

class IniDocument {
 public:
  static IniDocument Parse(std::string_view bytes);
  std::string Serialize() const;
  IniEncoding encoding() const { return encoding_; }

  // The value of the first such key in the first such section, trimmed and with one pair of
  // enclosing quotes removed; nullopt when the key has no line there.
  std::optional<std::wstring> Value(std::wstring_view section, std::wstring_view key) const;
  // The keys of the first such section in file order; comment keys (";...") are not listed.
  std::vector<std::wstring> Keys(std::wstring_view section) const;
  // Replaces the key's line, or appends it to its section, or appends the section.
  // Returns whether the text changed.
  bool Set(std::wstring_view section, std::wstring_view key, std::wstring_view value);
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

  IniEncoding encoding_ = IniEncoding::ansi;
  std::string bom_;
  bool reencode_ = false;  // every line must be written in the encoding anew
  std::vector<Line> lines_;
};

}  // namespace brv
