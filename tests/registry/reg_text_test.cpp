/*
 * Covers the text side of the registry export: decoding a file, splitting it into lines, keeping
 * the registration lines and building a small file from them. The functions form a chain in that
 * order, each taking what the one before returns, and no registry is needed. QuoteArgument is
 * tested apart from the chain.
 */
#include "registry/reg_text.hpp"

#include <gtest/gtest.h>

namespace brv::registry {
namespace {

using Lines = std::vector<std::wstring>;

TEST(DecodeRegText, TheByteOrderMarkPicksTheEncoding) {
  struct Case { std::string bytes; std::wstring text; };
  // The UTF-16 rows need an explicit length because of their NUL bytes: a mark of 2 bytes and four
  // units of 2 make 10. Without a mark the bytes are read in the ANSI code page, so the expected
  // letter for E4 assumes a Western one.
  const Case cases[] = {
      {std::string("\xFF\xFE" "R\0e\0g\0\xE4\0", 10), L"Reg\u00E4"},
      {std::string("\xFE\xFF" "\0R\0e\0g\0\xE4", 10), L"Reg\u00E4"},
      {"\xEF\xBB\xBFReg\xC3\xA4", L"Reg\u00E4"},
      {"REGEDIT4 \xE4", L"REGEDIT4 \u00E4"},
      {"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeRegText(c.bytes), c.text);
}

TEST(SplitLines, BreaksAtEveryKindOfLineEnd) {
  struct Case { const wchar_t* text; Lines lines; };
  // CR LF counts as one line end, while LF followed by CR LF counts as two and leaves an empty
  // line between. A line end at the close of the text opens no further line.
  const Case cases[] = {
      {L"a\r\nb\rc\nd", {L"a", L"b", L"c", L"d"}},
      {L"a\r\n", {L"a"}},
      {L"a\r\n\r\nb", {L"a", L"", L"b"}},
      {L"a\n\r\nb", {L"a", L"", L"b"}},
      {L"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(KeepRegistrationLines, KeepsTheValueWithItsContinuationLinesOnly) {
  struct Case { Lines lines; Lines kept; };
  // The name is compared with its letter case and by its beginning, so "RegistrationBlockOld" is
  // kept and "registrationblock" is not. Key headers are dropped; BuildRegistrationFile writes its
  // own.
  const Case cases[] = {
      {{L"REGEDIT4", L"", L"[HKEY_CURRENT_USER\\Software\\RIT\\The Bat!]", L"\"ProgramDir\"=\"C:\\\\TB\"",
        L"\"RegistrationBlock\"=hex:01,02,03", L"\"Working Directory\"=\"D:\\\\Mail\""},
       {L"\"RegistrationBlock\"=hex:01,02,03"}},
      // A long value goes on over lines that end in a backslash; they belong to it.
      {{L"\"RegistrationBlock\"=hex:01,02,\\", L"  03,04,\\", L"  05", L"\"Next\"=hex:06,\\", L"  07"},
       {L"\"RegistrationBlock\"=hex:01,02,\\", L"  03,04,\\", L"  05"}},
      {{L"\"registrationblock\"=hex:01", L"\"REGISTRATIONBLOCK\"=hex:02"}, {}},
      // Values of several keys all come along, in file order.
      {{L"[HKEY_CURRENT_USER\\Software\\RIT\\A]", L"\"RegistrationBlock\"=hex:01", L"[HKEY_CURRENT_USER\\Software\\RIT\\B]",
        L"\"RegistrationBlockOld\"=\"x\""},
       {L"\"RegistrationBlock\"=hex:01", L"\"RegistrationBlockOld\"=\"x\""}},
      {{L"\"Path\"=\"C:\\\\\"", L"\"Other\"=hex:01"}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeepRegistrationLines(c.lines), c.kept);
}

// The four lines are the version, an empty line, the key and the value. The letter U+00FC must
// come out as the single byte FC, which assumes a Western ANSI code page.
TEST(BuildRegistrationFile, WritesFourCrLfLinesInTheAnsiCodePage) {
  EXPECT_EQ(BuildRegistrationFile({L"\"RegistrationBlock\"=hex:01,02"}),
            "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\RIT\\The Bat!]\r\n\"RegistrationBlock\"=hex:01,02\r\n");
  EXPECT_EQ(BuildRegistrationFile({L"\"RegistrationBlock\"=\"M\u00FCller\""}),
            "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\RIT\\The Bat!]\r\n\"RegistrationBlock\"=\"M\xFCller\"\r\n");
}

TEST(QuoteArgument, QuotesAndEscapesByTheCommandLineRules) {
  struct Case { const wchar_t* argument; const wchar_t* quoted; };
  const Case cases[] = {
      {L"C:\\Users\\Test User\\TheBat!.reg", L"\"C:\\Users\\Test User\\TheBat!.reg\""},
      {L"C:\\100% & ^ !x!\\a.reg", L"\"C:\\100% & ^ !x!\\a.reg\""},
      {L"C:\\folder\\", L"\"C:\\folder\\\\\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"a\\\"b", L"\"a\\\\\\\"b\""},
      {L"", L"\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteArgument(c.argument), c.quoted) << c.argument;
}

}  // namespace
}  // namespace brv::registry
