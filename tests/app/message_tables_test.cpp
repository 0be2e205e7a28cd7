#include "app/message_tables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/codepage.hpp"
#include "lang/language_file.hpp"

namespace brv {
namespace {

// Section misc of a built-in language file, id -> text with its line breaks expanded.
std::map<std::wstring, std::wstring> BuiltInMessages(const char* name) {
  std::string path = BRV_SOURCE_DIR;
  path.append("/src/lang/builtin/").append(name);
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const lang::LanguageFile file = lang::ParseLanguageText(Windows1252ToWide(bytes));
  std::map<std::wstring, std::wstring> texts;
  for (const lang::LanguageSection& section : file.sections) {
    if (section.name != L"misc") continue;
    for (const std::wstring& line : section.lines) {
      const size_t equals = line.find(L'=');
      texts[line.substr(0, equals)] = lang::ExpandLineBreaks(line.substr(equals + 1));
    }
  }
  return texts;
}

// The markers a text fills in: "%1".."%9" by number, "%s" and "%d" by their count.
std::multiset<std::wstring> Markers(const std::wstring& text) {
  std::multiset<std::wstring> found;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const wchar_t c = text[i + 1];
    if (text[i] == L'%' && (c == L's' || c == L'd' || (c >= L'1' && c <= L'9'))) found.insert(text.substr(i, 2));
  }
  return found;
}

// Built-in texts older than the files' wording, which the program still shows where a file lacks
// the message.
const std::set<std::wstring> kOlderWording = {L"MSG_12", L"MSG_17", L"MSG_18", L"MSG_19", L"MSG_20", L"MSG_28"};

TEST(MessageTables, EveryMessageIsInBothFilesWithItsMarkersAndTheGermanTextOfTheFile) {
  const std::map<std::wstring, std::wstring> german = BuiltInMessages("german.lng");
  const std::map<std::wstring, std::wstring> english = BuiltInMessages("english.lng");
  ASSERT_FALSE(german.empty());
  std::map<std::wstring, std::wstring> seen;
  size_t walked = 0;
  for (const lang::MessageTable& table : kMessageTables) {
    for (const lang::Message& message : table) {
      ++walked;
      const std::wstring id = message.id;
      SCOPED_TRACE(WideToUtf8(id));
      // An id has one text, whichever table holds it.
      const auto [at, first] = seen.emplace(id, message.german);
      EXPECT_TRUE(first) << "registered twice";
      ASSERT_EQ(german.count(id), 1u) << "missing in german.lng";
      ASSERT_EQ(english.count(id), 1u) << "missing in english.lng";
      EXPECT_EQ(Markers(message.german), Markers(german.at(id)));
      EXPECT_EQ(Markers(message.german), Markers(english.at(id)));
      if (kOlderWording.count(id) == 0) {
        EXPECT_EQ(german.at(id), std::wstring(message.german));
      } else {
        EXPECT_NE(german.at(id), std::wstring(message.german)) << "now the file's wording: drop it from the list";
      }
    }
  }
  EXPECT_GT(walked, 200u);
  // And the other way round: a message of the files that no table holds is shown by nothing, or
  // by a caller whose German text nobody checks.
  const std::set<std::wstring> kAskedForByNothing = {L"MSG_4", L"MSG_8", L"MSG_10", L"MSG_11", L"MSG_23"};
  for (const auto& [id, text] : german) {
    EXPECT_NE(seen.count(id) + kAskedForByNothing.count(id), 0u) << WideToUtf8(id) << " is in no table";
    EXPECT_EQ(english.count(id), 1u) << WideToUtf8(id) << " is missing in english.lng";
  }
  for (const std::wstring& id : kAskedForByNothing)
    EXPECT_EQ(seen.count(id), 0u) << WideToUtf8(id);
}

}  // namespace
}  // namespace brv
