#include <gtest/gtest.h>

#include "lang/lang_system.hpp"
#include "lang/message_text.hpp"
#include "lang/messages.hpp"
#include "lang_test_support.hpp"

namespace brv::lang {
namespace {

TEST(ResolveMessage, TextsFromTheFileAndTheirFallbacks) {
  struct Case {
    const wchar_t* label;
    std::optional<std::wstring> file;
    std::wstring expected;
  };
  const std::wstring def = L"Vorgang abgebrochen";
  // A text needs three characters to count. Outer blanks do not help, so "  ab  " loses to the
  // default, and neither do breaks alone, though "~~~~" is four characters long. Each "*|*"
  // between words becomes one line break. A single leading marker keeps its break, but two in a
  // row before the first word leave none.
  const Case cases[] = {
      {L"absent id", std::nullopt, def},
      {L"plain text", L"Procedure aborted", L"Procedure aborted"},
      {L"two letters", L"ab", def},
      {L"two letters in blanks", L"  ab  ", def},
      {L"three letters", L"abc", L"abc"},
      {L"empty", L"", def},
      {L"line breaks only", L"~~~~", def},
      {L"break between", L"one~~two", L"one\r\ntwo"},
      {L"three pieces", L"one*|*two*|*three", L"one\r\ntwo\r\nthree"},
      {L"leading marker", L"*|*rest", L"\r\nrest"},
      {L"trailing marker", L"text*|*", L"text\r\n"},
      {L"two markers in a row", L"one*|**|*two", L"one\r\n\r\ntwo"},
      {L"empty pieces before the first word", L"*|**|*a*|*b", L"a\r\nb"},
      {L"both markers", L"a~~b*|*c", L"a\r\nb\r\nc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ResolveMessage(c.file, def), c.expected);
  }
}

TEST(ResolveMessage, ShortDefaultComesBackUnchanged) {
  // The default is not expanded or joined when the text is too short to count.
  EXPECT_EQ(ResolveMessage(std::nullopt, L"x~~"), L"x~~");
}

TEST(Misc, LooksUpTheCurrentFileAfreshEachTime) {
  testing::TempLanguageFile file("[misc]\r\nMSG_13=No Backup Directory selected!\r\nMSG_6=ok");
  testing::RecordingWindows windows;
  Tlang_system lang;
  EXPECT_EQ(lang.misc(L"Kein Backup-Verzeichnis angegeben!", L"MSG_13"), L"Kein Backup-Verzeichnis angegeben!")
      << "before any load every lookup gives its default";
  lang.LoadLanguage(file.path(), windows);
  EXPECT_EQ(lang.misc(L"Kein Backup-Verzeichnis angegeben!", L"MSG_13"), L"No Backup Directory selected!");
  EXPECT_EQ(lang.misc(L"Kein Backup-Verzeichnis angegeben!", L"msg_13"), L"No Backup Directory selected!");
  // MSG_6 is present but its "ok" is too short to count; MSG_7 below is absent. Both end at the
  // default.
  EXPECT_EQ(lang.misc(L"Vorgang abgebrochen", L"MSG_6"), L"Vorgang abgebrochen");
  EXPECT_EQ(lang.misc(L"Backup erfolgreich!", L"MSG_7"), L"Backup erfolgreich!");

  // No load follows this rewrite, so the new text can appear only if misc reads the file again on
  // each call.
  file.Write("[misc]\r\nMSG_7=Edited while running");
  EXPECT_EQ(lang.misc(L"Backup erfolgreich!", L"MSG_7"), L"Edited while running");
}

TEST(Misc, MissingFileGivesDefaults) {
  testing::RecordingWindows windows;
  Tlang_system lang;
  lang.LoadLanguage(L"/nonexistent/brv/english.lng", windows);
  EXPECT_EQ(lang.misc(L"Backup restored?", L"MSG_9"), L"Backup restored?");
}

TEST(MessageLookup, EveryDoorLooksUpAMessageAsMiscDoesAndFillsItIn) {
  testing::TempLanguageFile file(
      "[misc]\r\nRESTORE_9=The previous content of %s is in %s\r\n"
      "KEEP_BAD_NUMBER=from %2 to %3 for \"%1\"\r\nMSG_6=ok");
  testing::RecordingWindows windows;
  Tlang_system lang;
  lang.LoadLanguage(file.path(), windows);
  const LanguageFile read = ReadLanguageFile(file.path());
  // The window's component and the console's file give the same texts.
  struct Door : Messages {
    explicit Door(const LanguageFile& f) : file(f) {}
    std::wstring Text(const Message& message) const override { return MessageIn(file, message); }
    void Show(const std::wstring&) override {}
    bool Ask(const std::wstring&) override { return false; }
    const LanguageFile& file;
  } const console(read);
  const Message cases[] = {{L"RESTORE_9", L"Der vorherige Inhalt von %s liegt in %s"},
                           {L"KEEP_BAD_NUMBER", L"Bitte bei \"%1\" eine ganze Zahl von %2 bis %3 eingeben."},
                           {L"MSG_6", L"Vorgang abgebrochen"},
                           {L"MSG_7", L"Backup erfolgreich!"}};
  for (const Message& message : cases) {
    EXPECT_EQ(lang.Text(message), lang.misc(message.german, message.id));
    EXPECT_EQ(console.Text(message), lang.Text(message));
  }
  EXPECT_EQ(Text(console, cases[0], {L"D:\\Mail", L"D:\\Mail.brv-previous"}),
            L"The previous content of D:\\Mail is in D:\\Mail.brv-previous");
  EXPECT_EQ(Text(console, cases[1], {L"N", L"1", L"999"}), L"from 1 to 999 for \"N\"");
  EXPECT_EQ(Text(console, cases[2]), L"Vorgang abgebrochen");
}

}  // namespace
}  // namespace brv::lang
