#include <gtest/gtest.h>

#include "lang/language_file.hpp"
#include "lang_test_support.hpp"

namespace brv::lang {
namespace {

TEST(LanguageFile, SectionsAndLinesInFileOrderWithAnyLineEnd) {
  struct Case {
    const wchar_t* label;
    const wchar_t* text;
  };
  const Case cases[] = {
      {L"CR LF, no end after last line", L"[a]\r\nx=1\r\n[b]\r\ny = 2 "},
      {L"CR LF after last line", L"[a]\r\nx=1\r\n[b]\r\ny = 2 \r\n"},
      {L"LF only", L"[a]\nx=1\n\n[b]\ny = 2 \n"},
      {L"blanks around the section line", L"  [a]  \r\nx=1\r\n[b]\r\n  y = 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LanguageFile file = ParseLanguageText(c.text);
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
  EXPECT_EQ(ExpandLineBreaks(L"~~~"), L"\r\n~");
  EXPECT_EQ(ExpandLineBreaks(L"a~b"), L"a~b");
}

TEST(LanguageFile, MissingFileReadsAsEmpty) {
  EXPECT_TRUE(ReadLanguageFile(L"/nonexistent/brv/none.lng").sections.empty());
}

TEST(LanguageFile, ReadsAnsiBytes) {
  testing::TempLanguageFile file("[misc]\r\nLIST_2=Gr\xf6\xdf" "e kb:");
  std::wstring value;
  ASSERT_TRUE(ReadLanguageFile(file.path()).FindValue(L"misc", L"LIST_2", value));
  EXPECT_EQ(value, L"Gr\u00f6\u00dfe kb:");
}

}  // namespace
}  // namespace brv::lang
