#pragma once
// Letters without regard to case, as Windows compares the names of files, folders, sections
// and keys. One mapping for every such comparison, the same in both builds whatever the C
// library's locale (whose own functions fold only ASCII in the "C" locale the program runs in).

namespace brv {

// Simple upper-case mapping for the scripts a path or key name is likely to use: ASCII,
// Latin-1, Latin Extended-A, Greek and Cyrillic.
constexpr wchar_t FoldCase(wchar_t c) {
  if (c < 0x80) return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 0x20) : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<wchar_t>(c - 0x20);
  if (c == 0xFF) return 0x178;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return static_cast<wchar_t>(c & ~1);
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : static_cast<wchar_t>(c - 1);
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? static_cast<wchar_t>(0x3A3) : static_cast<wchar_t>(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return static_cast<wchar_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<wchar_t>(c - 0x50);
  return c;
}

}  // namespace brv
