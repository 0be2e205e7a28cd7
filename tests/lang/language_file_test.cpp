/*
 * Checks how language file text becomes named sections of lines, how a value is looked up by
 * section and key, and how names and line-break markers are treated. The parsing tests hand a wide
 * string straight to ParseLanguageText. The last two tests go through ReadLanguageFile, one with a
 * path that does not exist and one with raw bytes on disk, so decoding is checked apart from
 * parsing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "lang/language_file.hpp"
#include "lang_test_support.hpp"

namespace brv::lang {
namespace {

TEST(LanguageFile, SectionsAndLinesInFileOrderWithAnyLineEnd) {
  struct Case {
    const wchar_t* label;
    const wchar_t* text;
  };
  // All four texts must parse to the same result. Blanks at the ends of a line are dropped, so "y
  // = 2 " becomes "y = 2", while those around the equals sign stay. The blank line in the LF case
  // adds no entry.
  const Case cases[] = {
      {L"CR LF, no end after last line", L"[a]\r\nx=1\r\n[b]\r\ny = 2 "},
      {L"CR LF after last line", L"[a]\r\nx=1\r\n[b]\r\ny = 2 \r\n"},
      {L"LF only", L"[a]\nx=1\n\n[b]\ny = 2 \n"},
      {L"blanks around the section line", L"  [a]  \r\nx=1\r\n[b]\r\n  y = 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LanguageFile file = ParseLanguageText(c.text);
    // Fatal on purpose: indexing sections[1] below is undefined if fewer than two sections came
    // back.
    ASSERT_EQ(file.sections.size(), 2u);
    EXPECT_EQ(file.sections[0].name, L"a");
    EXPECT_EQ(file.sections[0].lines, std::vector<std::wstring>{L"x=1"});
    EXPECT_EQ(file.sections[1].name, L"b");
    EXPECT_EQ(file.sections[1].lines, std::vector<std::wstring>{L"y = 2"});
  }
}

TEST(LanguageFile, LinesBeforeTheFirstSectionBelongToNone) {
  LanguageFile file = ParseLanguageText(L"stray=1\r\n[misc]\r\nMSG_1=x");
  ASSERT_EQ(file.sections.size(), 1u);
  EXPECT_EQ(file.sections[0].lines.size(), 1u);
}

TEST(LanguageFile, FindValueIgnoresCaseAndBlanksAndTakesTheFirstSection) {
  // The key ends at the first equals sign, so "MSG_2=a=b" yields "a=b". A key with nothing after
  // the sign is still found: the return value tells an empty text from an absent one.
  LanguageFile file = ParseLanguageText(
      L"[MISC]\r\n msg_13 =  No Backup  \r\nMSG_2=a=b\r\nEmpty=\r\n[misc]\r\nMSG_14=second section");
  std::wstring value;
  ASSERT_TRUE(file.FindValue(L"misc", L"MSG_13", value));
  EXPECT_EQ(value, L"No Backup");
  ASSERT_TRUE(file.FindValue(L"misc", L"MSG_2", value));
  EXPECT_EQ(value, L"a=b");
  ASSERT_TRUE(file.FindValue(L"misc", L"empty", value));
  EXPECT_EQ(value, L"");
  EXPECT_FALSE(file.FindValue(L"misc", L"MSG_14", value));
  EXPECT_FALSE(file.FindValue(L"other", L"MSG_13", value));
}

TEST(LanguageFile, NamesCompareWithoutCaseIncludingUmlauts) {
  EXPECT_TRUE(SameName(L"tb_form", L"TB_FORM"));
  EXPECT_TRUE(SameName(L"Gr\u00f6\u00dfe", L"GR\u00d6\u00dfE"));
  EXPECT_FALSE(SameName(L"tb_form", L"tb_form2"));
  EXPECT_FALSE(SameName(L"a", L"b"));
}

TEST(LanguageFile, DoubleTildeBecomesLineBreak) {
  EXPECT_EQ(ExpandLineBreaks(L"a~~b"), L"a\r\nb");
  // Pairs are taken from the left: of three tildes, two make the break and the third stays.
  EXPECT_EQ(ExpandLineBreaks(L"~~~"), L"\r\n~");
  EXPECT_EQ(ExpandLineBreaks(L"a~b"), L"a~b");
}

TEST(LanguageFile, MissingFileReadsAsEmpty) {
  EXPECT_TRUE(ReadLanguageFile(L"/nonexistent/brv/none.lng").sections.empty());
}

// Language files are Windows-1252 by their format. Under another system code page (ctest runs
// these tests once more in a Greek Wine prefix) the bytes must still read as Windows-1252.
TEST(LanguageFile, ReadsWindows1252WhateverTheSystemCodePage) {
#ifdef _WIN32
  if (const char* expected = std::getenv("BRV_EXPECTED_ANSI_CODE_PAGE")) {
    ASSERT_EQ(::GetACP(), static_cast<UINT>(std::atoi(expected))) << "the run was meant for another code page";
  }
#endif
  // The literal is split after \xdf because a hex escape swallows every hex digit that follows,
  // and the "e" is one. Bytes 80 and 9f are letters or signs in Windows-1252 but control
  // characters in Latin-1, so merely widening each byte would fail here.
  testing::TempLanguageFile file("[misc]\r\nLIST_2=Gr\xf6\xdf" "e kb:\r\nMSG_7=\x80 \x9f \xe9\r\n[tb_form]\r\nbck_save.Caption=\xc4nderung");
  const LanguageFile read = ReadLanguageFile(file.path());
  std::wstring value;
  ASSERT_TRUE(read.FindValue(L"misc", L"LIST_2", value));
  EXPECT_EQ(value, L"Gr\u00f6\u00dfe kb:");
  ASSERT_TRUE(read.FindValue(L"misc", L"MSG_7", value));
  EXPECT_EQ(value, L"\u20ac \u0178 \u00e9");
  ASSERT_EQ(read.sections.size(), 2u);
  EXPECT_EQ(read.sections[1].lines, std::vector<std::wstring>{L"bck_save.Caption=\u00c4nderung"});
}

}  // namespace
}  // namespace brv::lang
