/*
 * Checks the German and English language files in the source tree at three levels: as raw bytes,
 * as parsed sections, and as texts applied to windows. ReadBytes feeds all three tests; the second
 * decodes the bytes as Windows-1252 before parsing, and the third copies them into temporary files
 * for Tlang_system to load. That last test loads English and then German into the same objects, so
 * its checks on each language have to stand between the two loads or after the second. The build
 * must define BRV_SOURCE_DIR as a string literal.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "lang/lang_system.hpp"
#include "lang_test_support.hpp"

namespace brv::lang {
namespace {

std::string ReadBytes(const char* name) {
  // Appended in place: GCC 12 warns about a chain of temporaries here without cause.
  std::string path = BRV_SOURCE_DIR;
  path.append("/src/lang/builtin/").append(name);
  // Binary mode matters on Windows, where text mode would turn CR LF into LF and the line-end test
  // would report bare LFs.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first two tests run over this list; the third names its files itself, so a file added here
// is not applied to the windows.
const char* const kFiles[] = {"german.lng", "english.lng"};

TEST(BuiltinLanguageFiles, AreAnsiWithCrLfAndNoLineEndAfterTheLastLine) {
  for (const char* name : kFiles) {
    SCOPED_TRACE(name);
    std::string bytes = ReadBytes(name);
    // A file that cannot be opened reads as an empty string; stopping here keeps bytes[0] and
    // back() below from touching one.
    ASSERT_GT(bytes.size(), 1000u);
    // Where char is signed, the byte EF is -17 and would never equal 0xEF, so the comparison needs
    // the cast.
    EXPECT_NE(static_cast<unsigned char>(bytes[0]), 0xEF) << "no byte-order mark";
    EXPECT_NE(bytes.back(), '\n');
    EXPECT_NE(bytes.back(), '\r');
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n') {
        EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
      }
      if (bytes[i] == '\r') {
        EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at " << i;
      }
    }
    EXPECT_FALSE(IsValidUtf8(bytes) && bytes.find("\xc3") != std::string::npos) << "UTF-8 instead of ANSI";
  }
}

TEST(BuiltinLanguageFiles, HaveTheFiveSectionsInTheirOrder) {
  for (const char* name : kFiles) {
    SCOPED_TRACE(name);
    LanguageFile file = ParseLanguageText(Windows1252ToWide(ReadBytes(name)));
    ASSERT_EQ(file.sections.size(), 5u);
    EXPECT_EQ(file.sections[0].name, L"tb_form");
    EXPECT_EQ(file.sections[1].name, L"ext_form");
    EXPECT_EQ(file.sections[2].name, L"frmProgress");
    // The cancel link, whose built-in caption is German.
    ASSERT_EQ(file.sections[2].lines.size(), 1u);
    EXPECT_EQ(file.sections[2].lines[0].substr(0, 23), L"JvSpeedButton4.Caption=");
    EXPECT_EQ(file.sections[3].name, L"misc");
    // Which ids the messages hold is checked against the program's tables (app's message tables test).
    EXPECT_FALSE(file.sections[3].lines.empty());
    // The retention rule's dialog, after the messages.
    EXPECT_EQ(file.sections[4].name, L"keep_form");
    std::vector<std::wstring> keys;
    // A line without '=' is taken whole, as find gives npos, and then shows up as a wrong key in
    // the comparison.
    for (const std::wstring& line : file.sections[4].lines) keys.push_back(line.substr(0, line.find(L'=')));
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"keep_title.Caption", L"keep_note.Caption", L"keep_all.Caption",
                                               L"keep_newest.Caption", L"keep_last_label.Caption",
                                               L"keep_thin.Caption", L"keep_days_label.Caption",
                                               L"keep_weeks_label.Caption", L"keep_months_label.Caption",
                                               L"keep_ok.Caption", L"keep_cancel.Caption"}));
  }
}

TEST(BuiltinLanguageFiles, ApplyToTheWindowsWithoutError) {
  using Kind = testing::RecordingWindows::Kind;
  testing::RecordingWindows windows;
  for (const wchar_t* label : {L"close_label", L"mini_label", L"variable_dir_label", L"ProgramDir_titel",
                               L"WorkingDirectory_titel", L"variable_titel", L"JvLabel1", L"restore_bck_label",
                               L"check_backup_label", L"keep_backup_label", L"del_backup_label",
                               L"search_backup_label"}) {
    windows.Add(L"tb_form", label, Kind::Label);
  }
  for (const wchar_t* button : {L"CloseButton", L"bck_save", L"bck_restore", L"restore_bck_button",
                                L"check_backup_button", L"keep_backup_button", L"del_backup_button", L"search_backup",
                                L"RegBckButton"}) {
    windows.Add(L"tb_form", button, Kind::Button);
  }
  // An image takes a Hint but no Caption, unlike the labels and buttons, which the recorder treats
  // alike.
  windows.Add(L"tb_form", L"menu_img", Kind::Image);
  for (const wchar_t* label : {L"JvLabel3", L"titel_label", L"autoDir_label"}) windows.Add(L"ext_form", label, Kind::Label);
  for (const wchar_t* box : {L"auto_button", L"std_dir_checked", L"no_msg_check", L"close_tb_bck_check"}) {
    windows.Add(L"ext_form", box, Kind::Button);
  }
  windows.Add(L"frmProgress", L"lbFile", Kind::Label);
  windows.Add(L"frmProgress", L"JvSpeedButton4", Kind::Label);
  for (const wchar_t* control : {L"keep_title", L"keep_note", L"keep_all", L"keep_newest", L"keep_last_label",
                                 L"keep_thin", L"keep_days_label", L"keep_weeks_label", L"keep_months_label",
                                 L"keep_ok", L"keep_cancel"}) {
    windows.Add(L"keep_form", control, Kind::Label);
  }

  testing::TempLanguageFile english(ReadBytes("english.lng"));
  Tlang_system lang;
  lang.LoadLanguage(english.path(), windows);
  // Each applied text adds one entry to order, while a line for a control not added above gives
  // NoControl and adds none. A new line in the file therefore needs its control registered here
  // and the count raised.
  EXPECT_EQ(windows.order.size(), 41u) << "every line but update_label and k9_dir_label";
  EXPECT_EQ(windows.texts[L"KEEP_FORM.KEEP_THIN.CAPTION"], L"Thin out");
  EXPECT_EQ(lang.misc(L"Aufbewahrung: alle Sets behalten", L"KEEP_ALL"), L"Keep: all sets");
  EXPECT_EQ(windows.texts[L"TB_FORM.BCK_SAVE.CAPTION"], L"Start Backup");
  EXPECT_EQ(windows.texts[L"FRMPROGRESS.JVSPEEDBUTTON4.CAPTION"], L"Cancel");
  EXPECT_EQ(windows.texts[L"EXT_FORM.TITEL_LABEL.CAPTION"], L"Settings");
  // The text passed in differs from the expected one, so a pass shows that the answer came from
  // the loaded file.
  EXPECT_EQ(lang.misc(L"Kein Backup-Verzeichnis angegeben!", L"MSG_13"), L"No Backup Directory selected!");
  EXPECT_EQ(lang.misc(L"x", L"MSG_12"),
            L"Guarantee please, that other Programs have no more Access to Files in the selected Directory."
            L"\r\nOtherwise the Backup will be aborted!");
  EXPECT_EQ(lang.misc(L"Vom:", L"LIST_1"), L"Date:");
  EXPECT_EQ(lang.misc(L"Gr\u00f6\u00dfe kb:", L"LIST_2"), L"Size KB:");

  testing::TempLanguageFile german(ReadBytes("german.lng"));
  // The German texts overwrite the English ones under the same keys, but order goes on growing, so
  // the count of 41 holds only before this load.
  lang.LoadLanguage(german.path(), windows);
  EXPECT_EQ(windows.texts[L"TB_FORM.VARIABLE_DIR_LABEL.CAPTION"], L"Bitte Verzeichnis w\u00e4hlen");
  EXPECT_EQ(windows.texts[L"FRMPROGRESS.JVSPEEDBUTTON4.CAPTION"], L"Abbrechen");
  EXPECT_EQ(lang.misc(L"Autobackup starten", L"MSG_20"), L"Autobackup aktivieren");
  EXPECT_EQ(windows.texts[L"KEEP_FORM.KEEP_THIN.CAPTION"], L"Ausd\u00fcnnen");
  EXPECT_EQ(lang.misc(L"x", L"MSG_17"), L"Kein The Bat! Verzeichnis gefunden!\r\nEventuell manuell w\u00e4hlen...");
}

}  // namespace
}  // namespace brv::lang
