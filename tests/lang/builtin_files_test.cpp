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
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const char* const kFiles[] = {"german.lng", "english.lng"};

TEST(BuiltinLanguageFiles, AreAnsiWithCrLfAndNoLineEndAfterTheLastLine) {
  for (const char* name : kFiles) {
    SCOPED_TRACE(name);
    std::string bytes = ReadBytes(name);
    ASSERT_GT(bytes.size(), 1000u);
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

TEST(BuiltinLanguageFiles, HaveTheFiveSectionsAndEveryMessage) {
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
    std::vector<std::wstring> ids;
    for (int i = 1; i <= 32; ++i) ids.push_back(L"MSG_" + std::to_wstring(i));
    ids.insert(ids.end(), {L"BCK_INSIDE_SOURCE", L"BCK_LEFT_OUT", L"BCK_LINK_NOT_FOLLOWED", L"BCK_FOLDER_SKIPPED",
                           L"BCK_GROWN", L"BCK_REUSE_REFUSED", L"BCK_RECYCLED", L"LIST_1", L"LIST_2"});
    for (int i = 1; i <= 12; ++i) ids.push_back(L"RESTORE_" + std::to_wstring(i));
    ids.insert(ids.end(),
               {L"RESTORE_CONFIRM_HEAD", L"RESTORE_CONFIRM_REPLACE", L"RESTORE_CONFIRM_MERGE", L"RESTORE_CONFIRM_REFUSED",
                L"RESTORE_CONFIRM_REGISTRY", L"RESTORE_CONFIRM_QUESTION", L"RESTORE_CONFIRM_BLOCKED", L"RESTORE_STEP",
                L"RESTORE_TARGET_RELATIVE", L"RESTORE_TARGET_ROOT", L"RESTORE_TARGET_SYSTEM", L"RESTORE_TARGET_PROGRAM",
                L"RESTORE_TARGET_SET", L"RESTORE_TARGET_TWICE", L"RESTORE_REG_MISSING", L"RESTORE_REG_FOREIGN",
                L"RESTORE_REG_NOT_EXPORT", L"RESTORE_REG_UNREADABLE", L"RESTORE_REG_FAILED", L"RESTORE_REG_TIMEOUT",
                L"RESTORE_REG_NOT_STARTED", L"RESTORE_REG_PARTIAL", L"RESTORE_DAMAGED"});
    for (int i = 1; i <= 7; ++i) ids.push_back(L"RECOVER_" + std::to_wstring(i));
    ids.insert(ids.end(), {L"RESTORE_JOURNAL", L"RESTORE_ACCESS"});
    ids.push_back(L"SEARCH_1");
    ids.insert(ids.end(), {L"HIST_LAST_RUN", L"HIST_MANUAL", L"HIST_DAILY", L"HIST_CATCH_UP", L"HIST_RESTORE",
                           L"HIST_COMPLETED", L"HIST_FAILED", L"HIST_CANCELLED", L"HIST_SKIPPED", L"HIST_NO_STD_DIR",
                           L"HIST_ALERT_TITLE", L"HIST_ALERT_BOX"});
    ids.insert(ids.end(), {L"TRAY_OPEN", L"TRAY_BACKUP", L"TRAY_EXIT", L"TRAY_EXIT_ASK", L"SCHED_TASK_NOT_REGISTERED",
                           L"SCHED_TASK_NOT_DELETED", L"SCHED_UNSAFE_PLACE", L"SCHED_TASK_ELSEWHERE"});
    ids.insert(ids.end(), {L"SET_FOLDER_LINE", L"SET_KEPT", L"SET_KEPT_ROOT", L"SET_KEPT_NAME", L"SET_KEPT_FOREIGN",
                           L"SET_UNAVAILABLE", L"LIST_UNAVAILABLE", L"BCK_NOT_RECORDED"});
    ids.insert(ids.end(), {L"CATCHUP_ASK", L"CATCHUP_NOW", L"CATCHUP_LATER", L"CATCHUP_SKIP", L"CATCHUP_TITLE",
                           L"CATCHUP_SOON", L"CATCHUP_BEGINS", L"HIST_NO_STD_DIR_SET", L"HIST_WAITED",
                           L"HIST_NO_ANSWER", L"HIST_USER_SKIPPED", L"HIST_LAST_TODAY", L"HIST_LAST_ONE",
                           L"HIST_LAST_DAYS", L"HIST_LAST_NONE"});
    ids.insert(ids.end(), {L"HIST_CHECK", L"CHECK_STEP", L"CHECK_NO_SET", L"CHECK_GOOD", L"CHECK_DAMAGED",
                           L"CHECK_MEMBERS", L"CHECK_MORE", L"CHECK_UNREADABLE", L"CHECK_MISSING", L"CHECK_STILL",
                           L"CHECK_NOTHING", L"LIST_DAMAGED", L"PART_MAIL", L"PART_PROG", L"PART_USER", L"PART_REG",
                           L"PARTS_LEFT_OUT", L"PARTS_TITLE", L"PARTS_HEADING", L"PARTS_OK", L"PARTS_CANCEL",
                           L"PARTS_ELSEWHERE", L"ELSEWHERE_CHOOSE", L"ELSEWHERE_NOT_EMPTY", L"ELSEWHERE_DONE",
                           L"ELSEWHERE_REG_FAILED", L"ELSEWHERE_OPEN"});
    ids.insert(ids.end(), {L"HIST_RETENTION", L"HIST_REMOVED"});
    ids.insert(ids.end(), {L"PARTS_FOLDERS", L"PARTS_MAIL_ONLY", L"FOLDERS_TITLE", L"FOLDERS_HINT", L"FOLDERS_OK",
                           L"FOLDERS_CANCEL"});
    ids.insert(ids.end(), {L"KEEP_ALL", L"KEEP_NEWEST", L"KEEP_NEWEST_ONE", L"KEEP_THIN", L"KEEP_BAD_NUMBER"});
    ids.insert(ids.end(), {L"RESTORE_CONFIRM_KEPT", L"RESTORE_CONFIRM_FOLDERS", L"RESTORE_CONFIRM_REGISTRY_KEPT",
                           L"RESTORE_CONFIRM_INTO", L"RESTORE_CONFIRM_INTO_FOLDERS", L"RESTORE_CONFIRM_REGISTRY_COPY",
                           L"RESTORE_CONFIRM_INTO_UNTOUCHED"});
    ids.insert(ids.end(), {L"LIST_KEPT", L"LIST_TO_BE_REMOVED", L"LIST_UNDATED", L"BCK_NO_ROOM", L"BCK_NO_ROOM_ASK"});
    ids.insert(ids.end(), {L"CLI_USAGE", L"CLI_WRONG_USE", L"CLI_E_NO_COMMAND", L"CLI_E_UNKNOWN_COMMAND",
                           L"CLI_E_NO_ARGUMENTS", L"CLI_E_COUNT", L"CLI_E_ONE_SET", L"CLI_E_UNKNOWN_OPTION",
                           L"CLI_E_TWICE", L"CLI_E_VALUE", L"CLI_E_UNKNOWN_PART", L"CLI_E_PART_TWICE",
                           L"CLI_E_FOLDER_MAIL", L"CLI_NO_SET", L"CLI_LIST_EMPTY",
                           L"CLI_HISTORY_EMPTY", L"CLI_HISTORY_UNREADABLE", L"CLI_COMPLETE", L"CLI_DAMAGED",
                           L"CLI_HALF", L"CLI_UNAVAILABLE", L"CLI_MISSING", L"CLI_NEEDS_ADMIN", L"CLI_NO_FOLDER",
                           L"CLI_DRY_RUN", L"CLI_NO_PARTS", L"CLI_NO_MAIL_FOLDER", L"CLI_CANNOT_START"});
    ids.insert(ids.end(), {L"BCK_INCOMPLETE", L"BCK_INCOMPLETE_KEPT", L"BCK_LEFT_OUT_MAIL", L"BCK_LEFT_OUT_PROGRAM",
                           L"BCK_LEFT_OUT_VARIABLE", L"BCK_LEFT_OUT_REGISTRY", L"BCK_RETENTION_REMOVED",
                           L"BCK_RETENTION_FREED", L"HIST_INCOMPLETE", L"RECOVER_PENDING", L"RECOVER_HOW_CONSOLE",
                           L"RECOVER_HOW_WINDOW", L"RECOVER_NOT_SETTLED", L"CLI_E_RECOVER", L"CLI_NOTHING_TO_RECOVER",
                           L"CLI_INTO_RELATIVE", L"CLI_INTO_DEVICE", L"CLI_INTO_UNREACHABLE", L"CLI_INTO_NOT_MADE",
                           L"BCK_RETENTION_OFF", L"HIST_ALERT_NOTE", L"KEEP_REFUSED"});
    ids.insert(ids.end(), {L"FOLDERS_WHOLE", L"OP_BUSY", L"OP_BUSY_UNKNOWN", L"OP_KIND_BACKUP", L"OP_KIND_RESTORE",
                           L"OP_KIND_CHECK", L"OP_KIND_RECOVERY"});
    ids.insert(ids.end(), {L"MAILCLIENT_QUESTION_OPEN", L"MAILCLIENT_NOT_RESPONDING", L"MAILCLIENT_DID_NOT_CLOSE",
                           L"MAILCLIENT_SKIPPED", L"MAILCLIENT_STILL_OPEN", L"MAILCLIENT_RETRY", L"MAILCLIENT_CANCEL",
                           L"MAILCLIENT_NO_PROGRAM", L"MAILCLIENT_NO_SHELL", L"MAILCLIENT_NOT_RESTARTED",
                           L"MAILCLIENT_LEFT_CLOSED", L"DAILY_CLOSE_SOON", L"DAILY_CLOSE_NOW", L"DAILY_CLOSE_LATER",
                           L"DAILY_CLOSE_SKIP"});
    ids.insert(ids.end(), {L"STATUS_TODAY", L"STATUS_YESTERDAY", L"STATUS_TOMORROW", L"STATUS_AGE_NOW",
                           L"STATUS_AGE_MINUTES", L"STATUS_AGE_HOURS", L"STATUS_AGE_DAY", L"STATUS_AGE_DAYS",
                           L"NUM_THOUSANDS", L"NUM_DECIMAL", L"STATUS_LAST_BACKUP", L"STATUS_NO_BACKUP",
                           L"STATUS_NEXT_RUN", L"STATUS_FOOTER", L"STATUS_FOOTER_GOOD", L"STATUS_FOOTER_NO_GOOD",
                           L"STATUS_NEXT_STEP", L"STEP_OF", L"STEP_TEST", L"CHECK_HOW_WINDOW",
                           L"CHECK_HOW_CONSOLE", L"CHECK_MAIL_SOUND", L"CHECK_MAIL_HOW_WINDOW",
                           L"CHECK_MAIL_HOW_CONSOLE", L"CLI_ANSWER_YES", L"CLI_ANSWER_NO", L"BCK_DONE_DETAILS"});
    ASSERT_EQ(file.sections[3].lines.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
      EXPECT_EQ(file.sections[3].lines[i].substr(0, ids[i].size() + 1), ids[i] + L"=");
    }
    // The retention rule's dialog, after the messages.
    EXPECT_EQ(file.sections[4].name, L"keep_form");
    std::vector<std::wstring> keys;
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
  EXPECT_EQ(windows.order.size(), 41u) << "every line but update_label and k9_dir_label";
  EXPECT_EQ(windows.texts[L"KEEP_FORM.KEEP_THIN.CAPTION"], L"Thin out");
  EXPECT_EQ(lang.misc(L"Aufbewahrung: alle Sets behalten", L"KEEP_ALL"), L"Keep: all sets");
  EXPECT_EQ(windows.texts[L"TB_FORM.BCK_SAVE.CAPTION"], L"Start Backup");
  EXPECT_EQ(windows.texts[L"FRMPROGRESS.JVSPEEDBUTTON4.CAPTION"], L"Cancel");
  EXPECT_EQ(windows.texts[L"EXT_FORM.TITEL_LABEL.CAPTION"], L"Settings");
  EXPECT_EQ(lang.misc(L"Kein Backup-Verzeichnis angegeben!", L"MSG_13"), L"No Backup Directory selected!");
  EXPECT_EQ(lang.misc(L"x", L"MSG_12"),
            L"Guarantee please, that other Programs have no more Access to Files in the selected Directory."
            L"\r\nOtherwise the Backup will be aborted!");
  EXPECT_EQ(lang.misc(L"Vom:", L"LIST_1"), L"Date:");
  EXPECT_EQ(lang.misc(L"Gr\u00f6\u00dfe kb:", L"LIST_2"), L"Size KB:");

  testing::TempLanguageFile german(ReadBytes("german.lng"));
  lang.LoadLanguage(german.path(), windows);
  EXPECT_EQ(windows.texts[L"TB_FORM.VARIABLE_DIR_LABEL.CAPTION"], L"Bitte Verzeichnis w\u00e4hlen");
  EXPECT_EQ(windows.texts[L"FRMPROGRESS.JVSPEEDBUTTON4.CAPTION"], L"Abbrechen");
  EXPECT_EQ(lang.misc(L"Autobackup starten", L"MSG_20"), L"Autobackup aktivieren");
  EXPECT_EQ(windows.texts[L"KEEP_FORM.KEEP_THIN.CAPTION"], L"Ausd\u00fcnnen");
  EXPECT_EQ(lang.misc(L"x", L"MSG_17"), L"Kein The Bat! Verzeichnis gefunden!\r\nEventuell manuell w\u00e4hlen...");
}

}  // namespace
}  // namespace brv::lang
