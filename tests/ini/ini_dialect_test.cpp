// One INI reader for profile files and language files: where their rules part, the dialect decides.
#include "ini/ini_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brv {
namespace {

// A single text with the answer expected under each dialect. std::nullopt means the key is not
// found, which is a different result from an empty value.
struct DialectCase {
  const char* what;
  std::wstring text;
  std::wstring section;
  std::wstring key;
  std::optional<std::wstring> profile;
  std::optional<std::wstring> languageFile;
};

TEST(IniDialect, ProfileAndLanguageFilesReadTheSameTextTheirOwnWay) {
  const DialectCase cases[] = {
      {"enclosing quotes", L"[misc]\r\nMSG_1=\"quoted\"", L"misc", L"MSG_1", L"quoted", L"\"quoted\""},
      {"a quote at one end only", L"[misc]\r\nMSG_28=\"A\" b", L"misc", L"MSG_28", L"\"A\" b", L"\"A\" b"},
      {"text after the closing bracket", L"[misc] x\r\nk=v", L"misc", L"k", L"v", std::nullopt},
      {"blanks and case", L"  [MISC]  \r\n  msg_2 =  a=b  ", L"misc", L"MSG_2", L"a=b", L"a=b"},
      {"first section of a name only", L"[m]\r\na=1\r\n[M]\r\nb=2", L"m", L"b", std::nullopt, std::nullopt},
  };
  // ParseText without a dialect argument has to give the profile reading. Quotes that enclose a
  // value are stripped there but kept for a language file, and "[misc] x" opens a section only for
  // a profile.
  for (const DialectCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IniDocument::ParseText(c.text).Value(c.section, c.key), c.profile);
    EXPECT_EQ(IniDocument::ParseText(c.text, IniDialect::languageFile).Value(c.section, c.key), c.languageFile);
  }
}

TEST(IniDialect, SectionsListEveryHeaderWithItsOwnLines) {
  // The line before any header must turn up in none of the sections. The second [a] stays an entry
  // of its own and is not merged into the first. Blanks around " x = 1 " go, those around its '='
  // stay, and the empty line is not listed.
  IniDocument document = IniDocument::ParseText(L"stray=0\r\n[a]\r\n x = 1 \r\n\r\n[b]\r\n[a]\r\ny=2", IniDialect::languageFile);
  auto sections = document.Sections();
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0].name, L"a");
  EXPECT_EQ(sections[0].lines, std::vector<std::wstring>{L"x = 1"});
  EXPECT_TRUE(sections[1].lines.empty());
  EXPECT_EQ(sections[2].lines, std::vector<std::wstring>{L"y=2"});
}

TEST(IniDialect, BytesAndDecodedTextGiveTheSameDocument) {
  const std::string bytes = "[misc]\r\nLIST_1=Vom:\r\n";
  IniDocument fromBytes = IniDocument::Parse(bytes, IniDialect::languageFile);
  IniDocument fromText = IniDocument::ParseText(L"[misc]\r\nLIST_1=Vom:\r\n", IniDialect::languageFile);
  EXPECT_EQ(fromBytes.Value(L"misc", L"LIST_1"), L"Vom:");
  EXPECT_EQ(fromText.Value(L"misc", L"LIST_1"), L"Vom:");
  // Writing the decoded text out again must give back the exact bytes, line ends included.
  EXPECT_EQ(fromText.Serialize(), bytes);
}

}  // namespace
}  // namespace brv
