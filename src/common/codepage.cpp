/*
 * Converts between the program's wide strings and UTF-8, UTF-16 and Windows-1252 without calling
 * the system, so a result depends only on the input and the width of wchar_t. Where wchar_t has
 * two bytes, a wide string holds UTF-16 units and characters above U+FFFF are surrogate pairs;
 * elsewhere one element holds a whole code point. The UTF-8 decoder and the Windows-1252 encoder
 * replace what they cannot convert and carry on, and report it only through their optional flag.
 */
#include "common/codepage.hpp"

namespace brv {

std::string WideToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<char32_t>(text[i]);
    if constexpr (sizeof(wchar_t) == 2) {
      // Joins a surrogate pair into one code point: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) +
      // 0x200 = 0x1F600. A high surrogate without its low half stays as it is and is replaced
      // below.
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
        char32_t low = static_cast<char32_t>(text[i + 1]);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        }
      }
    }
    // UTF-8 has no form for surrogates; encoded as they are, they would give bytes that Utf8ToWide
    // refuses.
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;  // lone surrogate
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // U+20AC becomes E2 82 AC: the top 4 bits, then twice 6 bits.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Expects a code point already checked to be at most 0x10FFFF, as Utf8ToWide does; a larger one
// would push the high half out of the surrogate range.
static void AppendCodePoint(std::wstring& out, char32_t c) {
  if constexpr (sizeof(wchar_t) == 2) {
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (c >> 10));
      out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
      return;
    }
  }
  out += static_cast<wchar_t>(c);
}

// A faulty sequence costs one U+FFFD and only one byte of input, so the byte after it gets its own
// chance as a lead byte: E2 41 gives U+FFFD and "A", and a cut-off E2 82 at the end gives two
// U+FFFD.
std::wstring Utf8ToWide(std::string_view bytes, bool* valid) {
  std::wstring out;
  bool ok = true;
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a stray
    // continuation byte or a value from 0xF8 up.
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + extra >= bytes.size()) {
      ok = false;
      out += L'\xFFFD';
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool good = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cb = static_cast<unsigned char>(bytes[i + k]);
      if ((cb & 0xC0) != 0x80) { good = false; break; }
      c = (c << 6) | (cb & 0x3F);
    }
    // The smallest code point that needs each length. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong; surrogates and values such as F4 90 80 80 (0x110000) are refused too.
    static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (good && (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) good = false;
    if (!good) {
      ok = false;
      out += L'\xFFFD';
      ++i;
      continue;
    }
    AppendCodePoint(out, c);
    i += extra + 1;
  }
  if (valid) *valid = ok;
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  bool valid = false;
  Utf8ToWide(bytes, &valid);
  return valid;
}

std::u16string WideToUtf16(std::wstring_view text) {
  if constexpr (sizeof(wchar_t) == 2) {
    // The units have the same size and are copied unchecked, lone surrogates included.
    return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
  } else {
    std::u16string out;
    for (wchar_t w : text) {
      char32_t c = static_cast<char32_t>(w);
      if (c >= 0x10000 && c <= 0x10FFFF) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
      } else {
        // No surrogate pair can express a value above 0x10FFFF, so it becomes U+FFFD.
        out += static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c);
      }
    }
    return out;
  }
}

std::wstring Utf16ToWide(std::u16string_view units) {
  if constexpr (sizeof(wchar_t) == 2) {
    return std::wstring(reinterpret_cast<const wchar_t*>(units.data()), units.size());
  } else {
    std::wstring out;
    for (size_t i = 0; i < units.size(); ++i) {
      char32_t c = units[i];
      // Only a complete pair is joined. A lone surrogate is copied through, so WideToUtf16 gives
      // the same unit back.
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
        ++i;
      }
      out += static_cast<wchar_t>(c);
    }
    return out;
  }
}

namespace {

// Bytes 0x80..0xFF of Windows-1252; the five undefined bytes map to the C1 controls, as Windows does.
constexpr char16_t kCp1252High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF};

// The byte for `c`, or -1 when the table has none. The position found is the byte's distance from
// 0x80: U+00E9 stands at 0x69 and gives 0xE9.
int ByteFor(const char16_t (&table)[128], char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  for (int i = 0; i < 128; ++i)
    if (table[i] == c) return 0x80 + i;
  return -1;
}

}  // namespace

// Works element by element, so a surrogate pair becomes two '?'. A '?' that was in the text leaves
// `lossless` true.
std::string WideToWindows1252(std::wstring_view text, bool* lossless) {
  std::string out;
  bool ok = true;
  for (wchar_t w : text) {
    int b = ByteFor(kCp1252High, static_cast<char32_t>(w));
    if (b < 0) {
      ok = false;
      b = '?';
    }
    out += static_cast<char>(b);
  }
  if (lossless) *lossless = ok;
  return out;
}

std::wstring Windows1252ToWide(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    out += b < 0x80 ? static_cast<wchar_t>(b) : static_cast<wchar_t>(kCp1252High[b - 0x80]);
  }
  return out;
}

}  // namespace brv
