/*
 * Decides from the raw bytes of a .reg file whether its key headers stay inside kImportBranch.
 * CheckImportFile picks the decoding from the first bytes, demands the header line that belongs to
 * it, and passes each bracketed key to InBranch. The first violation ends the check with a verdict
 * and a detail.
 */
#include "registry/reg_import_check.hpp"

#include <cwctype>

#include "common/codepage.hpp"
#include "registry/reg_text.hpp"

namespace brv::registry {

namespace {

constexpr wchar_t kUnicodeHeader[] = L"Windows Registry Editor Version 5.00";
constexpr wchar_t kAnsiHeader[] = L"REGEDIT4";

// Low byte first: 41 00 becomes 0x0041. A lone last byte would be dropped, so CheckImportFile
// refuses an odd size beforehand.
std::u16string LittleEndianUnits(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8));
  return units;
}

std::wstring Upper(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(c));
  return out;
}

// The branch itself or a key below it, named exactly: no empty names, which the tool might
// read as one separator.
bool InBranch(std::wstring_view key) {
  // Registry key names ignore case, so both sides are compared in upper case.
  const std::wstring branch = Upper(kImportBranch);
  const std::wstring upper = Upper(key);
  if (upper.compare(0, branch.size(), branch) != 0) return false;
  if (upper.size() == branch.size()) return true;
  // Without this test a sibling such as HKEY_CURRENT_USER\Software\RITX would pass on its prefix
  // alone.
  if (upper[branch.size()] != L'\\') return false;
  const std::wstring_view rest = key.substr(branch.size() + 1);
  return !rest.empty() && rest.front() != L'\\' && rest.back() != L'\\' &&
         rest.find(L"\\\\") == std::wstring_view::npos;
}

ImportCheck Refuse(ImportCheck::Verdict verdict, std::wstring detail) { return {verdict, std::move(detail)}; }

}  // namespace

ImportCheck CheckImportFile(std::string_view bytes) {
  std::wstring text;
  std::wstring header;
  if (bytes.substr(0, 2) == "\xFF\xFE") {
    if (bytes.size() % 2) return Refuse(ImportCheck::Verdict::NotAnExport, L"odd length");
    text = Utf16ToWide(LittleEndianUnits(bytes.substr(2)));
    header = kUnicodeHeader;
  } else if (bytes.substr(0, 2) == "\xFE\xFF" || bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    // The tool writes neither; what it would read from them is not certain.
    return Refuse(ImportCheck::Verdict::NotAnExport, L"encoding");
  } else {
    text = AnsiToWide(bytes);
    header = kAnsiHeader;
  }
  // A NUL could end a line for the tool where it does not end it here.
  if (text.find(L'\0') != std::wstring::npos) return Refuse(ImportCheck::Verdict::NotAnExport, L"NUL");
  const std::vector<std::wstring> lines = SplitLines(text);
  if (lines.empty() || lines.front() != header) return Refuse(ImportCheck::Verdict::NotAnExport, header);
  for (const std::wstring& line : lines) {
    const size_t start = line.find_first_not_of(L" \t");
    if (start == std::wstring::npos || line[start] != L'[') continue;
    // A key name may itself hold "]", so the last one closes the header: "[a]b]" names the key
    // "a]b".
    const size_t close = line.find_last_of(L']');
    if (close == std::wstring::npos || close <= start) return Refuse(ImportCheck::Verdict::ForeignKey, line);
    std::wstring_view key = std::wstring_view(line).substr(start + 1, close - start - 1);
    // A deletion header must stay in the branch too. Only one minus is taken off; a second one
    // fails the comparison.
    if (!key.empty() && key.front() == L'-') key.remove_prefix(1);
    if (!InBranch(key)) return Refuse(ImportCheck::Verdict::ForeignKey, std::wstring(key));
  }
  return {};
}

}  // namespace brv::registry
