#include <gtest/gtest.h>

#include "lang/language_switch.hpp"
#include "lang_test_support.hpp"

namespace brv::lang {
namespace {

TEST(LanguageFilePath, FolderFromTempWithOneBackslash) {
  struct Case {
    const wchar_t* temp;
    int code;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"C:\\Temp", 0, L"C:\\Temp\\german.lng"},
      {L"C:\\Temp\\", 1, L"C:\\Temp\\english.lng"},
      {L"", 0, L"\\german.lng"},
      {L"C:\\Temp", 2, L""},
      {L"C:\\Temp", -1, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(LanguageFilePath(c.temp, c.code), c.expected);
  }
}

// Records what the main window is asked to do; the language files lie in a temporary folder.
class RecordingHost : public LanguageSwitchHost {
 public:
  explicit RecordingHost(std::wstring folder) : folder_(std::move(folder)) {}
  std::wstring TempFolderValue() override { return folder_; }
  void SetListHeaders(const std::wstring& first, const std::wstring& second) override {
    steps.push_back(L"headers " + first + L" | " + second);
  }
  void StoreLanguageCode(int code) override { steps.push_back(L"store " + std::to_wstring(code)); }
  void ReapplySettings() override { steps.push_back(L"reapply"); }
  std::vector<std::wstring> steps;

 private:
  std::wstring folder_;
};

// The language files are written exactly where LanguageFilePath puts them; natively the
// backslash simply becomes part of the file name, which keeps the test the same on both hosts.
class SetLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random name: test processes run side by side, and their objects often share addresses.
    std::random_device rd;
    folder_ = (std::filesystem::temp_directory_path() /
               ("brv_switch_" + std::to_string(rd()) + std::to_string(rd())))
                  .wstring();
    // On Windows the files go into this folder; elsewhere they lie beside it.
    std::filesystem::create_directories(std::filesystem::path(NativePath(folder_)));
    Write(1, "[tb_form]\r\nbck_save.Caption=Start Backup\r\n[misc]\r\nLIST_1=Date:\r\nLIST_2=Size KB:");
    Write(0, "[tb_form]\r\nbck_save.Caption=Backup starten\r\n[misc]\r\nLIST_1=Vom:\r\nLIST_2=x");
    windows_.Add(L"tb_form", L"bck_save", testing::RecordingWindows::Kind::Button);
  }
  void TearDown() override {
    for (int code : {0, 1}) {
      std::error_code ignored;
      std::filesystem::remove(std::filesystem::path(NativePath(LanguageFilePath(folder_, code))), ignored);
    }
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(NativePath(folder_)), ignored);
  }
  void Write(int code, const std::string& bytes) {
    std::ofstream(std::filesystem::path(NativePath(LanguageFilePath(folder_, code))), std::ios::binary) << bytes;
  }

  std::wstring folder_;
  testing::RecordingWindows windows_;
  Tlang_system lang_;
};

TEST_F(SetLanguageTest, EachLanguageLoadsItsFileSetsHeadersAndStoresTheCode) {
  RecordingHost host(folder_);
  SetLanguage(1, lang_, windows_, host);
  EXPECT_EQ(windows_.texts[L"TB_FORM.BCK_SAVE.CAPTION"], L"Start Backup");
  EXPECT_EQ(host.steps, (std::vector<std::wstring>{L"headers Date: | Size KB:", L"store 1", L"reapply"}));

  host.steps.clear();
  SetLanguage(0, lang_, windows_, host);
  EXPECT_EQ(windows_.texts[L"TB_FORM.BCK_SAVE.CAPTION"], L"Backup starten");
  // A header text of one letter falls back to the built-in one.
  EXPECT_EQ(host.steps, (std::vector<std::wstring>{L"headers Vom: | Gr\u00f6\u00dfe kb:", L"store 0", L"reapply"}));
}

TEST_F(SetLanguageTest, OtherCodesLoadNothingButStillReapplySettings) {
  RecordingHost host(folder_);
  for (int code : {5, 2, -1}) {
    SCOPED_TRACE(code);
    host.steps.clear();
    SetLanguage(code, lang_, windows_, host);
    EXPECT_TRUE(windows_.texts.empty());
    EXPECT_EQ(host.steps, std::vector<std::wstring>{L"reapply"});
  }
}

TEST_F(SetLanguageTest, ABadPropertyEndsTheSwitchBeforeAnythingIsStored) {
  Write(1, "[tb_form]\r\nbck_save.Font=x\r\n[misc]\r\nLIST_1=Date:");
  RecordingHost host(folder_);
  EXPECT_THROW(SetLanguage(1, lang_, windows_, host), LanguageError);
  EXPECT_TRUE(host.steps.empty());
}

}  // namespace
}  // namespace brv::lang
