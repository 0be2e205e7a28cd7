#include "registry/reg_rewrite.hpp"

#include <gtest/gtest.h>

#include "common/codepage.hpp"
#include "reg_test_files.hpp"

namespace brv::registry {
namespace {

using test::Utf16File;

std::wstring FromUtf16File(const std::string& bytes) {
  std::u16string units;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8));
  return Utf16ToWide(units);
}

const std::wstring kHead = L"Windows Registry Editor Version 5.00\r\n\r\n";
const std::wstring kKey = L"[HKEY_CURRENT_USER\\Software\\RIT\\The Bat!]\r\n";
const std::wstring kLicence = L"\"RegistrationBlock\"=hex:01,02,03,\\\r\n  04,05\r\n";

const MailClientFolders kFolders{L"D:\\Apps\\The Bat!", L"C:\\Users\\new\\AppData\\Roaming\\The Bat!"};
const std::vector<FolderMove> kMoves{
    {L"C:\\Users\\old\\AppData\\Roaming\\The Bat!", L"C:\\Users\\new\\AppData\\Roaming\\The Bat!"},
    {L"C:\\Program Files\\The Bat!", L"D:\\Apps\\The Bat!"},
    {L"C:\\Users\\old\\AppData\\Roaming\\The Bat!\\Plugins", L"E:\\Plugins"},
};

TEST(RewriteExportFolders, PointsValuesAtTheNewFoldersAndLeavesTheRest) {
  struct Case {
    const char* what;
    std::wstring lines;     // below The Bat!'s key, or with their own key
    std::wstring expected;  // the same lines after the rewrite
  };
  const Case cases[] = {
      {"the three folder values, each with its trailing backslash or without",
       L"\"ProgramDir\"=\"C:\\\\Program Files\\\\The Bat!\\\\\"\r\n\"ProgramDir64\"=\"C:\\\\TB64\"\r\n"
       L"\"Working Directory\"=\"%APPDATA%\\\\The Bat!\\\\\"\r\n",
       L"\"ProgramDir\"=\"D:\\\\Apps\\\\The Bat!\\\\\"\r\n\"ProgramDir64\"=\"D:\\\\Apps\\\\The Bat!\"\r\n"
       L"\"Working Directory\"=\"C:\\\\Users\\\\new\\\\AppData\\\\Roaming\\\\The Bat!\\\\\"\r\n"},
      {"a value inside an old folder, in another case, keeps the rest as written",
       L"\"Base\"=\"c:\\\\users\\\\OLD\\\\appdata\\\\roaming\\\\the bat!\\\\Mail\\\\Box.TBB\"\r\n",
       L"\"Base\"=\"C:\\\\Users\\\\new\\\\AppData\\\\Roaming\\\\The Bat!\\\\Mail\\\\Box.TBB\"\r\n"},
      {"the innermost folder wins", L"\"Plug\"=\"C:\\\\Users\\\\old\\\\AppData\\\\Roaming\\\\The Bat!\\\\Plugins\\\\a.dll\"\r\n",
       L"\"Plug\"=\"E:\\\\Plugins\\\\a.dll\"\r\n"},
      {"whole names only", L"\"Other\"=\"C:\\\\Program Files\\\\The Bat! Tools\\\\x\"\r\n",
       L"\"Other\"=\"C:\\\\Program Files\\\\The Bat! Tools\\\\x\"\r\n"},
      {"a path not at the start stays", L"\"Cmd\"=\"\\\"C:\\\\Program Files\\\\The Bat!\\\\thebat.exe\\\" /x\"\r\n",
       L"\"Cmd\"=\"\\\"C:\\\\Program Files\\\\The Bat!\\\\thebat.exe\\\" /x\"\r\n"},
      {"short names and variables elsewhere are left as written",
       L"\"Short\"=\"C:\\\\PROGRA~1\\\\THEBAT~1\\\\x\"\r\n\"Var\"=\"%APPDATA%\\\\The Bat!\\\\x\"\r\n",
       L"\"Short\"=\"C:\\\\PROGRA~1\\\\THEBAT~1\\\\x\"\r\n\"Var\"=\"%APPDATA%\\\\The Bat!\\\\x\"\r\n"},
      {"the licence, numbers and expandable strings stay byte for byte",
       kLicence + L"\"Count\"=dword:00000005\r\n\"Exp\"=hex(2):43,00,3a,00,00,00\r\n@=\"C:\\\\Program Files\\\\The Bat!\"\r\n",
       kLicence + L"\"Count\"=dword:00000005\r\n\"Exp\"=hex(2):43,00,3a,00,00,00\r\n@=\"C:\\\\Program Files\\\\The Bat!\"\r\n"},
      {"the folder values of another key are only mapped",
       L"[HKEY_CURRENT_USER\\Software\\RIT\\The Bat!\\Sub]\r\n\"ProgramDir\"=\"C:\\\\Elsewhere\"\r\n"
       L"\"Working Directory\"=\"C:\\\\Program Files\\\\The Bat!\\\\w\"\r\n",
       L"[HKEY_CURRENT_USER\\Software\\RIT\\The Bat!\\Sub]\r\n\"ProgramDir\"=\"C:\\\\Elsewhere\"\r\n"
       L"\"Working Directory\"=\"D:\\\\Apps\\\\The Bat!\\\\w\"\r\n"},
      {"a value name with a quote in it", L"\"a\\\"b\"=\"C:\\\\Program Files\\\\The Bat!\"\r\n",
       L"\"a\\\"b\"=\"D:\\\\Apps\\\\The Bat!\"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RewrittenExport rewritten = RewriteExportFolders(Utf16File(kHead + kKey + c.lines), kFolders, kMoves);
    ASSERT_TRUE(rewritten.Rewritten()) << std::string(rewritten.problem.begin(), rewritten.problem.end());
    EXPECT_EQ(FromUtf16File(rewritten.bytes), kHead + kKey + c.expected);
  }
}

TEST(RewriteExportFolders, NamesEveryChange) {
  const RewrittenExport rewritten = RewriteExportFolders(
      Utf16File(kHead + kKey + L"\"ProgramDir\"=\"C:\\\\Program Files\\\\The Bat!\"\r\n\"Keep\"=\"x\"\r\n"), kFolders,
      kMoves);
  ASSERT_EQ(rewritten.changes.size(), 1u);
  EXPECT_EQ(rewritten.changes[0].name, L"ProgramDir");
  EXPECT_EQ(rewritten.changes[0].before, L"C:\\Program Files\\The Bat!");
  EXPECT_EQ(rewritten.changes[0].after, L"D:\\Apps\\The Bat!");
}

TEST(RewriteExportFolders, OnlyTheFoldersGivenChange) {
  // The program stays where it was recorded: its value stays too.
  const RewrittenExport rewritten = RewriteExportFolders(
      Utf16File(kHead + kKey + L"\"ProgramDir\"=\"C:\\\\TB\"\r\n\"Working Directory\"=\"C:\\\\Mail\"\r\n"),
      MailClientFolders{L"", L"D:\\Mail"}, {{L"C:\\Mail", L"D:\\Mail"}});
  EXPECT_EQ(FromUtf16File(rewritten.bytes),
            kHead + kKey + L"\"ProgramDir\"=\"C:\\\\TB\"\r\n\"Working Directory\"=\"D:\\\\Mail\"\r\n");
}

TEST(RewriteExportFolders, AnOldStyleExportStaysInItsCodePage) {
  const std::wstring text = L"REGEDIT4\r\n\r\n" + kKey + L"\"Working Directory\"=\"C:\\\\M\u00e4il\"\r\n";
  const RewrittenExport rewritten =
      RewriteExportFolders(WideToAnsi(text), MailClientFolders{L"", L"D:\\Post\u00e4"}, {});
  ASSERT_TRUE(rewritten.Rewritten());
  EXPECT_EQ(rewritten.bytes, WideToAnsi(L"REGEDIT4\r\n\r\n" + kKey + L"\"Working Directory\"=\"D:\\\\Post\u00e4\"\r\n"));
  // A folder the code page cannot write would be imported as another name.
  const RewrittenExport refused = RewriteExportFolders(WideToAnsi(text), MailClientFolders{L"", L"D:\\\u4e2d"}, {});
  EXPECT_FALSE(refused.Rewritten());
  EXPECT_TRUE(refused.bytes.empty());
}

}  // namespace
}  // namespace brv::registry
