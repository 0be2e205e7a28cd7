#include "mailclient/discovery.hpp"

#include <gtest/gtest.h>

#include <map>

namespace brv::mailclient {
namespace {

// The values of a registry key, looked up by their exact names.
ValueLookup MapValues(std::map<std::wstring, std::wstring> values) {
  return [values = std::move(values)](const std::wstring& name) -> std::optional<std::wstring> {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
}

std::wstring TestEnvironment(const std::wstring& name) {
  if (name == L"APPDATA") return L"C:\\Users\\Anna\\AppData\\Roaming";
  if (name == L"HOME") return L"C:\\Home";
  // An unknown variable reads as empty, which is why "%UNSET%\Mail" shrinks to "\Mail".
  return {};
}

TEST(ExpandWorkingDirectory, ExpandsOnlyTheFirstVariableEverywhereItOccurs) {
  struct Case { const wchar_t* text; const wchar_t* expected; };
  // The name between the first two percent signs is looked up, and other variables stay as text. A
  // lone percent sign names nothing and is kept, while "%%" encloses an empty name and vanishes,
  // leaving two backslashes side by side.
  const Case cases[] = {
      {L"%APPDATA%\\The Bat!\\", L"C:\\Users\\Anna\\AppData\\Roaming\\The Bat!\\"},
      {L"%APPDATA%\\The Bat!", L"C:\\Users\\Anna\\AppData\\Roaming\\The Bat!"},
      {L"%UNSET%\\Mail", L"\\Mail"},
      {L"C:\\Mail%", L"C:\\Mail%"},
      {L"D:\\Mail\\", L"D:\\Mail\\"},
      {L"%HOME%\\a\\%HOME%", L"C:\\Home\\a\\C:\\Home"},
      {L"%HOME%\\%APPDATA%", L"C:\\Home\\%APPDATA%"},
      // Replacement is case-sensitive even where the variable's name is not.
      {L"%HOME%\\%home%", L"C:\\Home\\%home%"},
      {L"C:\\%%\\x", L"C:\\\\x"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandWorkingDirectory(c.text, TestEnvironment), c.expected) << c.text;
}

TEST(DiscoverFolders, PrefersProgramDirAndExpandsTheMailFolder) {
  struct Case {
    std::map<std::wstring, std::wstring> values;
    std::optional<std::wstring> programDir;
    std::optional<std::wstring> mailDir;
  };
  const Case cases[] = {
      {{{L"ProgramDir64", L"C:\\TB64"}}, L"C:\\TB64", std::nullopt},
      {{{L"ProgramDir", L"C:\\TB"}, {L"ProgramDir64", L"C:\\TB64"}}, L"C:\\TB", std::nullopt},
      {{{L"Working Directory", L"%APPDATA%\\The Bat!\\"}}, std::nullopt,
       L"C:\\Users\\Anna\\AppData\\Roaming\\The Bat!\\"},
      {{{L"working directory", L"D:\\Mail"}, {L"programdir", L"C:\\TB"}}, std::nullopt, std::nullopt},
      {{}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const ValueLookup values = MapValues(c.values);
    const auto found = DiscoverFolders(values, TestEnvironment);
    EXPECT_EQ(found.programDir, c.programDir);
    EXPECT_EQ(found.mailDir, c.mailDir);
  }
}

TEST(DiscoverFolders, MissingKeyFindsNothing) {
  const auto found = DiscoverFolders(nullptr, TestEnvironment);
  EXPECT_FALSE(found.programDir);
  EXPECT_FALSE(found.mailDir);
}

}  // namespace
}  // namespace brv::mailclient
