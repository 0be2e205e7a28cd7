// The restore's confirmation says exactly what the choice will replace and what stays: every
// part, parts unticked, picked folders of the mail, and a restore into another folder, in
// German and in English as the language files give it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "restore/restore_confirmation.hpp"
#include "catalogue/catalogue_fakes.hpp"
#include "common/codepage.hpp"

namespace brv::catalogue::test {
namespace {

// The [misc] texts of a built-in language file.
std::map<std::wstring, std::wstring> LanguageTexts(const char* name) {
  std::string path = BRV_SOURCE_DIR;
  path.append("/src/lang/builtin/").append(name);
  std::ifstream in(path, std::ios::binary);
  const std::wstring text =
      Windows1252ToWide(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  std::map<std::wstring, std::wstring> texts;
  bool misc = false;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find(L"\r\n", from);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring line = text.substr(from, end - from);
    from = end + 2;
    if (!line.empty() && line[0] == L'[') misc = line == L"[misc]";
    const size_t equals = line.find(L'=');
    if (misc && equals != std::wstring::npos) texts[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return texts;
}

RestoreStep Step(const wchar_t* key, const wchar_t* target, const wchar_t* archive, bool replaces) {
  RestoreStep step;
  step.key = key;
  step.target = target;
  step.archiveName = archive;
  step.archive = std::wstring(L"D:\\Sets\\S\\") + archive;
  step.replacesFolder = replaces;
  return step;
}

RestoreOutline Outline() {
  return RestoreOutline{L"D:\\Sets\\S\\",
                        {Step(L"TB_Mail_Dir", L"C:\\Mail\\", L"TB_Mails.zip", true),
                         Step(L"TB_Prog_Dir", L"C:\\Prog\\", L"TB_Prog.zip", true),
                         Step(L"Variable_Dir", L"D:\\Plugin\\", L"Variable_Data.zip", false)},
                        L"D:\\Sets\\S\\TheBat!.reg",
                        {}};
}

// The outline pointed into D:\Into, as a restore elsewhere points it.
RestoreOutline Into() {
  RestoreOutline outline = Outline();
  outline.steps[0].target = L"D:\\Into\\Mail";
  outline.steps[1].target = L"D:\\Into\\Program";
  outline.steps[2].target = L"D:\\Into\\User";
  for (RestoreStep& step : outline.steps) step.replacesFolder = true;
  return outline;
}

constexpr RestorePart M = RestorePart::Mail, P = RestorePart::Program, U = RestorePart::User, R = RestorePart::Registry;

struct Case {
  const char* name;
  RestoreOutline outline;
  PartsChoice choice;
  std::wstring into;
  std::wstring german, english;  // the lines below the head line
};

const std::wstring kEightFolders[] = {L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H"};

std::vector<Case> Cases() {
  return {
      {"every part", Outline(), {{M, P, U, R}, false, {}}, L"",
       L"\u2022 C:\\Mail wird ersetzt durch den Inhalt von TB_Mails.zip.\r\n"
       L"\u2022 C:\\Prog wird ersetzt durch den Inhalt von TB_Prog.zip.\r\n"
       L"\u2022 Der Inhalt von Variable_Data.zip wird in D:\\Plugin \u00fcbernommen; vorhandene Dateien gleichen "
       L"Namens werden ersetzt.\r\n"
       L"\u2022 Danach wird gefragt, ob die Registrydaten aus D:\\Sets\\S\\TheBat!.reg eingetragen werden sollen.",
       L"\u2022 C:\\Mail will be replaced by the content of TB_Mails.zip.\r\n"
       L"\u2022 C:\\Prog will be replaced by the content of TB_Prog.zip.\r\n"
       L"\u2022 The content of Variable_Data.zip will be merged into D:\\Plugin; present files of the same name are "
       L"replaced.\r\n"
       L"\u2022 Afterwards you will be asked whether to import the registry data from D:\\Sets\\S\\TheBat!.reg."},
      {"program folder and registry unticked", Outline(), {{M, U}, false, {}}, L"",
       L"\u2022 C:\\Mail wird ersetzt durch den Inhalt von TB_Mails.zip.\r\n"
       L"\u2022 C:\\Prog bleibt unver\u00e4ndert.\r\n"
       L"\u2022 Der Inhalt von Variable_Data.zip wird in D:\\Plugin \u00fcbernommen; vorhandene Dateien gleichen "
       L"Namens werden ersetzt.\r\n"
       L"\u2022 Die Registrydaten werden nicht eingetragen; die Registry bleibt unver\u00e4ndert.",
       L"\u2022 C:\\Mail will be replaced by the content of TB_Mails.zip.\r\n"
       L"\u2022 C:\\Prog stays as it is.\r\n"
       L"\u2022 The content of Variable_Data.zip will be merged into D:\\Plugin; present files of the same name are "
       L"replaced.\r\n"
       L"\u2022 The registry data will not be imported; the registry stays as it is."},
      {"one folder picked", Outline(), {{M}, false, {L"Home"}}, L"",
       L"\u2022 In C:\\Mail werden nur diese Ordner ersetzt, jeder als Ganzes durch seinen Inhalt in TB_Mails.zip: "
       L"Home. Alles andere darin bleibt unver\u00e4ndert.\r\n"
       L"\u2022 C:\\Prog bleibt unver\u00e4ndert.\r\n"
       L"\u2022 D:\\Plugin bleibt unver\u00e4ndert.\r\n"
       L"\u2022 Die Registrydaten werden nicht eingetragen; die Registry bleibt unver\u00e4ndert.",
       L"\u2022 In C:\\Mail only these folders will be replaced, each as a whole by its content in TB_Mails.zip: "
       L"Home. Everything else in it stays as it is.\r\n"
       L"\u2022 C:\\Prog stays as it is.\r\n"
       L"\u2022 D:\\Plugin stays as it is.\r\n"
       L"\u2022 The registry data will not be imported; the registry stays as it is."},
      {"a parent picked with a child", Outline(), {{M, P, U, R}, false, {L"Work\\Inbox", L"Home", L"work"}}, L"",
       L"\u2022 In C:\\Mail werden nur diese Ordner ersetzt, jeder als Ganzes durch seinen Inhalt in TB_Mails.zip: "
       L"Home, work. Alles andere darin bleibt unver\u00e4ndert.\r\n"
       L"\u2022 C:\\Prog wird ersetzt durch den Inhalt von TB_Prog.zip.\r\n"
       L"\u2022 Der Inhalt von Variable_Data.zip wird in D:\\Plugin \u00fcbernommen; vorhandene Dateien gleichen "
       L"Namens werden ersetzt.\r\n"
       L"\u2022 Danach wird gefragt, ob die Registrydaten aus D:\\Sets\\S\\TheBat!.reg eingetragen werden sollen.",
       L"\u2022 In C:\\Mail only these folders will be replaced, each as a whole by its content in TB_Mails.zip: "
       L"Home, work. Everything else in it stays as it is.\r\n"
       L"\u2022 C:\\Prog will be replaced by the content of TB_Prog.zip.\r\n"
       L"\u2022 The content of Variable_Data.zip will be merged into D:\\Plugin; present files of the same name are "
       L"replaced.\r\n"
       L"\u2022 Afterwards you will be asked whether to import the registry data from D:\\Sets\\S\\TheBat!.reg."},
      {"many folders picked", Outline(),
       {{M}, false, std::vector<std::wstring>(std::begin(kEightFolders), std::end(kEightFolders))}, L"",
       L"\u2022 In C:\\Mail werden nur diese Ordner ersetzt, jeder als Ganzes durch seinen Inhalt in TB_Mails.zip: "
       L"A, B, C, D und 4 weitere. Alles andere darin bleibt unver\u00e4ndert.\r\n"
       L"\u2022 C:\\Prog bleibt unver\u00e4ndert.\r\n"
       L"\u2022 D:\\Plugin bleibt unver\u00e4ndert.\r\n"
       L"\u2022 Die Registrydaten werden nicht eingetragen; die Registry bleibt unver\u00e4ndert.",
       L"\u2022 In C:\\Mail only these folders will be replaced, each as a whole by its content in TB_Mails.zip: "
       L"A, B, C, D and 4 more. Everything else in it stays as it is.\r\n"
       L"\u2022 C:\\Prog stays as it is.\r\n"
       L"\u2022 D:\\Plugin stays as it is.\r\n"
       L"\u2022 The registry data will not be imported; the registry stays as it is."},
      {"into another folder", Into(), {{M, U, R}, true, {}}, L"D:\\Into",
       L"\u2022 Der Inhalt von TB_Mails.zip kommt in den neuen Ordner D:\\Into\\Mail.\r\n"
       L"\u2022 Der Inhalt von Variable_Data.zip kommt in den neuen Ordner D:\\Into\\User.\r\n"
       L"\u2022 Die Registrydaten aus D:\\Sets\\S\\TheBat!.reg werden als Datei D:\\Into\\TheBat!.reg abgelegt, "
       L"nicht eingetragen.\r\n"
       L"\u2022 Die Installation von The Bat! und die Registry bleiben unver\u00e4ndert; The Bat! wird nicht "
       L"geschlossen.",
       L"\u2022 The content of TB_Mails.zip goes into the new folder D:\\Into\\Mail.\r\n"
       L"\u2022 The content of Variable_Data.zip goes into the new folder D:\\Into\\User.\r\n"
       L"\u2022 The registry data from D:\\Sets\\S\\TheBat!.reg will be saved as the file D:\\Into\\TheBat!.reg, "
       L"not imported.\r\n"
       L"\u2022 The Bat!'s installation and the registry stay as they are; The Bat! is not closed."},
      {"some folders into another folder", Into(), {{M}, true, {L"Home", L"Work"}}, L"D:\\Into",
       L"\u2022 Nur diese Ordner aus TB_Mails.zip kommen in den neuen Ordner D:\\Into\\Mail: Home, Work.\r\n"
       L"\u2022 Die Registrydaten werden nicht eingetragen; die Registry bleibt unver\u00e4ndert.\r\n"
       L"\u2022 Die Installation von The Bat! und die Registry bleiben unver\u00e4ndert; The Bat! wird nicht "
       L"geschlossen.",
       L"\u2022 Only these folders of TB_Mails.zip go into the new folder D:\\Into\\Mail: Home, Work.\r\n"
       L"\u2022 The registry data will not be imported; the registry stays as it is.\r\n"
       L"\u2022 The Bat!'s installation and the registry stay as they are; The Bat! is not closed."},
  };
}

TEST(RestoreConfirmationText, SaysWhatTheChoiceReplacesAndWhatStays) {
  FakeMessages german;
  FakeMessages english;
  english.language = LanguageTexts("english.lng");
  ASSERT_FALSE(english.language.empty());
  FakeMessages germanFile;
  germanFile.language = LanguageTexts("german.lng");
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    for (auto [messages, head, lines] :
         {std::tuple{&german, std::wstring(L"Die Wiederherstellung aus D:\\Sets\\S wird Folgendes tun:"), c.german},
          std::tuple{&germanFile, std::wstring(L"Die Wiederherstellung aus D:\\Sets\\S wird Folgendes tun:"), c.german},
          std::tuple{&english, std::wstring(L"The restore from D:\\Sets\\S will do the following:"), c.english}}) {
      const std::wstring text = ConfirmationListing(c.outline, c.choice, c.into, *messages);
      EXPECT_EQ(WideToUtf8(text), WideToUtf8(head + L"\r\n" + lines));
    }
  }
}

// A registry export that cannot be imported is said as such, whatever the ticks.
TEST(RestoreConfirmationText, ARegistryThatCannotBeImportedKeepsItsReason) {
  RestoreOutline outline = Outline();
  outline.registryFile.clear();
  outline.registryProblem = L"Keine Registrydaten: D:\\Sets\\S\\TheBat!.reg fehlt.";
  FakeMessages messages;
  for (const PartsChoice& choice : {PartsChoice{{M, P, U}, false, {}}, PartsChoice{{M}, false, {L"Home"}}}) {
    const std::wstring text = ConfirmationListing(outline, choice, L"", messages);
    EXPECT_EQ(text.substr(text.rfind(L"\r\n") + 2), L"\u2022 " + outline.registryProblem);
  }
}

TEST(RestoreConfirmationText, NamesTheFirstFoldersAndHowManyMore) {
  FakeMessages messages;
  const std::vector<std::wstring> all(std::begin(kEightFolders), std::end(kEightFolders));
  EXPECT_EQ(NamedFolders({all.begin(), all.begin() + 5}, messages), L"A, B, C, D, E");
  EXPECT_EQ(NamedFolders({all.begin(), all.begin() + 6}, messages), L"A, B, C, D und 2 weitere");
  EXPECT_EQ(NamedFolders({L"Home"}, messages), L"Home");
}

}  // namespace
}  // namespace brv::catalogue::test
