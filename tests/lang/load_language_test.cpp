#include <gtest/gtest.h>

#include "lang/lang_system.hpp"
#include "lang_test_support.hpp"

namespace brv::lang {
namespace {

using testing::RecordingWindows;
using testing::TempLanguageFile;

// tb_form holds one control of each kind because the kind decides the outcome: the image refuses
// Caption, the label and button accept it. Names are stored in upper case, so a file may spell
// them in any case.
RecordingWindows MainWindows() {
  RecordingWindows w;
  w.Add(L"tb_form", L"bck_save", RecordingWindows::Kind::Button);
  w.Add(L"tb_form", L"close_label", RecordingWindows::Kind::Label);
  w.Add(L"tb_form", L"menu_img", RecordingWindows::Kind::Image);
  w.Add(L"ext_form", L"titel_label", RecordingWindows::Kind::Label);
  w.Add(L"frmProgress", L"lbFile", RecordingWindows::Kind::Label);
  return w;
}

// Unknown controls and windows, a wrong number of names and the non-text Width are skipped without
// an error. So is "bck_save.Caption=a=b": later lines win, yet "Start Backup" survives. A second
// equals sign thus voids a window line, whereas FindValue accepts it in a value.
TEST(LoadLanguage, AppliesWindowSectionsAndPassesOverWhatItCannotPlace) {
  TempLanguageFile file(
      "[INFOS]\r\nbck_save.Caption=from settings section\r\n"
      "[tb_form]\r\n"
      "BCK_SAVE.caption = Start Backup \r\n"
      "close_label.Hint=Close~~now\r\n"
      "update_label.Caption=no such control\r\n"
      "bck_save.Caption.Extra=three names\r\n"
      "bck_saveCaption=one name\r\n"
      "bck_save.Caption=a=b\r\n"
      "bck_save.Width=120\r\n"
      "menu_img.Hint=Settings\r\n"
      "[nowindow]\r\nbck_save.Caption=not a window\r\n"
      "[EXT_FORM]\r\ntitel_label.Caption=Settings\r\n"
      "[frmProgress]\r\n"
      "[misc]\r\nMSG_1=x");
  RecordingWindows windows = MainWindows();
  Tlang_system lang;
  lang.LoadLanguage(file.path(), windows);
  EXPECT_EQ(windows.texts, (std::map<std::wstring, std::wstring>{
                               {L"TB_FORM.BCK_SAVE.CAPTION", L"Start Backup"},
                               {L"TB_FORM.CLOSE_LABEL.HINT", L"Close\r\nnow"},
                               {L"TB_FORM.MENU_IMG.HINT", L"Settings"},
                               {L"EXT_FORM.TITEL_LABEL.CAPTION", L"Settings"},
                           }));
}

// Both sections of the same name are applied in file order, unlike a FindValue lookup, which stays
// with the first.
TEST(LoadLanguage, LaterLineWins) {
  TempLanguageFile file("[tb_form]\r\nbck_save.Caption=first\r\n[tb_form]\r\nbck_save.Caption=second");
  RecordingWindows windows = MainWindows();
  Tlang_system().LoadLanguage(file.path(), windows);
  EXPECT_EQ(windows.texts[L"TB_FORM.BCK_SAVE.CAPTION"], L"second");
}

TEST(LoadLanguage, UnknownPropertyStopsTheLoadWithItsName) {
  struct Case {
    const char* label;
    const char* line;
    const wchar_t* message;
  };
  const Case cases[] = {
      {"property the button lacks", "bck_save.Colour=red", L"Eigenschaft Colour existiert nicht"},
      {"caption of an image", "menu_img.Caption=x", L"Eigenschaft Caption existiert nicht"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempLanguageFile file(std::string("[tb_form]\r\nclose_label.Hint=before\r\n") + c.line +
                          "\r\nbck_save.Caption=after\r\n[ext_form]\r\ntitel_label.Caption=later");
    RecordingWindows windows = MainWindows();
    Tlang_system lang;
    try {
      lang.LoadLanguage(file.path(), windows);
      ADD_FAILURE() << "no error";
    } catch (const LanguageError& e) {
      EXPECT_EQ(e.message(), c.message);
    }
    EXPECT_EQ(windows.order, std::vector<std::wstring>{L"TB_FORM.CLOSE_LABEL.HINT"});
  }
}

TEST(LoadLanguage, InfosIsSkippedOnlyInItsExactCase) {
  RecordingWindows windows = MainWindows();
  // A window called infos must exist here; otherwise the first section would be passed over for
  // want of a window and the test would prove nothing.
  windows.Add(L"infos", L"x", RecordingWindows::Kind::Label);
  TempLanguageFile file("[ INFOS ]\r\nx.Caption=skipped\r\n[Infos]\r\nx.Caption=applied");
  Tlang_system().LoadLanguage(file.path(), windows);
  EXPECT_EQ(windows.order, std::vector<std::wstring>{L"INFOS.X.CAPTION"});
  EXPECT_EQ(windows.texts[L"INFOS.X.CAPTION"], L"applied");
}

}  // namespace
}  // namespace brv::lang
