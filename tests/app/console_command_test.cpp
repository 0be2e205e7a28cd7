#include "app/console_command.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "app/argument_quoting.hpp"

namespace {

using brv::ConsoleVerb;

std::wstring Shown(const std::vector<std::wstring>& args) {
  std::wstring shown;
  for (const auto& a : args) shown += L"[" + a + L"]";
  return shown;
}

TEST(ConsoleCommand, WordsAskForTheConsoleTheWindowsSwitchesDoNot) {
  const std::pair<std::vector<std::wstring>, bool> cases[] = {
      {{}, false},          {{L"/auto"}, false}, {{L"/dev"}, false}, {{L"/AUTO"}, false},
      {{L""}, false},       {{L"list"}, true},   {{L"LIST"}, true},  {{L"lisst"}, true},
      {{L"/?"}, true},      {{L"/x", L"list"}, false},
  };
  for (const auto& [args, console] : cases) EXPECT_EQ(console, brv::IsConsoleCommand(args)) << Shown(args);
}

struct Good {
  std::vector<std::wstring> args;
  ConsoleVerb verb;
  std::function<void(const brv::ConsoleCommand&)> expect;
};

TEST(ConsoleCommand, GoodFormsGiveTheirCommand) {
  using C = brv::ConsoleCommand;
  const Good cases[] = {
      {{L"help"}, ConsoleVerb::Help, [](const C&) {}},
      {{L"/?"}, ConsoleVerb::Help, [](const C&) {}},
      {{L"List"}, ConsoleVerb::List, [](const C&) {}},
      {{L"history"}, ConsoleVerb::History, [](const C& c) { EXPECT_EQ(10, c.historyCount); }},
      {{L"history", L"3"}, ConsoleVerb::History, [](const C& c) { EXPECT_EQ(3, c.historyCount); }},
      {{L"check", L"14_12_2025#10_48_05"}, ConsoleVerb::Check,
       [](const C& c) { EXPECT_EQ(L"14_12_2025#10_48_05", c.set); }},
      {{L"check", L"D:\\Backups\\my set\\"}, ConsoleVerb::Check,
       [](const C& c) { EXPECT_EQ(L"D:\\Backups\\my set\\", c.set); }},
      {{L"backup"}, ConsoleVerb::Backup, [](const C& c) { EXPECT_EQ(L"", c.targetFolder); }},
      {{L"backup", L"/TO", L"E:\\sets"}, ConsoleVerb::Backup, [](const C& c) { EXPECT_EQ(L"E:\\sets", c.targetFolder); }},
      {{L"restore", L"S"}, ConsoleVerb::Restore,
       [](const C& c) {
         EXPECT_EQ(L"S", c.set);
         EXPECT_FALSE(c.confirmed);
         EXPECT_TRUE(c.parts.mail && c.parts.program && c.parts.user && c.parts.registry);
         EXPECT_EQ(L"", c.intoFolder);
       }},
      {{L"restore", L"/yes", L"/into", L"C:\\x y", L"S", L"/only", L"mail,USER"}, ConsoleVerb::Restore,
       [](const C& c) {
         EXPECT_EQ(L"S", c.set);
         EXPECT_TRUE(c.confirmed);
         EXPECT_EQ(L"C:\\x y", c.intoFolder);
         EXPECT_TRUE(c.parts.mail && c.parts.user);
         EXPECT_FALSE(c.parts.program || c.parts.registry);
       }},
      {{L"restore", L"S", L"/folder", L"Home\\Inbox", L"/only", L"mail"}, ConsoleVerb::Restore,
       [](const C& c) { EXPECT_EQ(L"Home\\Inbox", c.mailFolder); }},
  };
  for (const Good& c : cases) {
    const brv::ConsoleParse parsed = brv::ParseConsoleCommand(c.args);
    ASSERT_TRUE(parsed.command.has_value()) << Shown(c.args) << " " << std::string(parsed.error.begin(), parsed.error.end());
    EXPECT_EQ(c.verb, parsed.command->verb) << Shown(c.args);
    c.expect(*parsed.command);
  }
}

TEST(ConsoleCommand, EveryWrongFormIsWrongUse) {
  const std::vector<std::wstring> cases[] = {
      {},
      {L"lisst"},
      {L"help", L"list"},
      {L"list", L"x"},
      {L"history", L"0"},
      {L"history", L"-1"},
      {L"history", L"ten"},
      {L"history", L"1000000"},
      {L"history", L"1", L"2"},
      {L"check"},
      {L"check", L"a", L"b"},
      {L"check", L"/yes"},
      {L"backup", L"/to"},
      {L"backup", L"/to", L""},
      {L"backup", L"/to", L"a", L"/to", L"b"},
      {L"backup", L"E:\\sets"},
      {L"backup", L"/yes"},
      {L"restore"},
      {L"restore", L"/yes"},
      {L"restore", L"a", L"b"},
      {L"restore", L"S", L"/only"},
      {L"restore", L"S", L"/only", L"mail,,user"},
      {L"restore", L"S", L"/only", L"mail,mail"},
      {L"restore", L"S", L"/only", L"letters"},
      {L"restore", L"S", L"/only", L"mail", L"/only", L"user"},
      {L"restore", L"S", L"/into"},
      {L"restore", L"S", L"/into", L"a", L"/into", L"b"},
      {L"restore", L"S", L"/yes", L"/yes"},
      {L"restore", L"S", L"/force"},
      {L"restore", L"S", L"/folder", L"Inbox", L"/only", L"user"},
  };
  for (const auto& args : cases) {
    const brv::ConsoleParse parsed = brv::ParseConsoleCommand(args);
    EXPECT_FALSE(parsed.command.has_value()) << Shown(args);
    EXPECT_FALSE(parsed.error.empty()) << Shown(args);
  }
}

TEST(ArgumentQuoting, TheCommandLineHandsOnEveryArgumentWhole) {
  // What CommandLineToArgvW needs to give back each argument unchanged: a folder with a blank
  // and a trailing backslash, an empty argument, a quote.
  EXPECT_EQ(L"\"C:\\Program Files\\Brimvault\\brimvault.exe\" \"check\" \"D:\\a b\\\\\" \"\" \"say \\\"hi\\\"\"",
            brv::BuildCommandLine(L"C:\\Program Files\\Brimvault\\brimvault.exe", {L"check", L"D:\\a b\\", L"", L"say \"hi\""}));
  EXPECT_EQ(L"\"C:\\b.exe\"", brv::BuildCommandLine(L"C:\\b.exe", {}));
}

}  // namespace
