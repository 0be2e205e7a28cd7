/*
 * Feeds tables of argument lists to the command-line parser: first whether a list asks for the
 * console at all, then which command an accepted form yields, then which error a refused form
 * yields. A parse ends in a command with error None, or in no command with an error and a detail,
 * and the two parsing tests check one side each. The last test goes the opposite way and joins
 * arguments into one quoted command line.
 */
#include "app/console_command.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "app/argument_quoting.hpp"

namespace {

using brv::ConsoleVerb;

// Puts each argument in its own brackets, so that blanks and empty arguments stay visible in a
// failure: a list with one empty argument reads "[]", an empty list reads as nothing.
std::wstring Shown(const std::vector<std::wstring>& args) {
  std::wstring shown;
  for (const auto& a : args) shown += L"[" + a + L"]";
  return shown;
}

TEST(ConsoleCommand, WordsAskForTheConsoleTheWindowsSwitchesDoNot) {
  // The first argument decides: "/x list" is no console command though a known word follows. The
  // misspelt "lisst" must answer true, so that it can reach the parser and come back as
  // UnknownCommand.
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
  // Checks the fields this verb fills; an empty body means that the verb alone is enough.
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
         // The set may stand behind options: it is the argument left over once "/into" and "/only"
         // have taken their values.
         EXPECT_EQ(L"S", c.set);
         EXPECT_TRUE(c.confirmed);
         EXPECT_EQ(L"C:\\x y", c.intoFolder);
         EXPECT_TRUE(c.parts.mail && c.parts.user);
         EXPECT_FALSE(c.parts.program || c.parts.registry);
       }},
      {{L"restore", L"S", L"/folder", L"Home\\Inbox", L"/only", L"mail"}, ConsoleVerb::Restore,
       [](const C& c) { EXPECT_EQ(L"Home\\Inbox", c.mailFolder); }},
      // One mail folder alone restores nothing else; "/only" may name more parts beside it.
      {{L"restore", L"S", L"/FOLDER", L"Home\\Inbox", L"/yes"}, ConsoleVerb::Restore,
       [](const C& c) {
         EXPECT_EQ(L"Home\\Inbox", c.mailFolder);
         EXPECT_TRUE(c.parts.mail);
         EXPECT_FALSE(c.parts.program || c.parts.user || c.parts.registry);
       }},
      {{L"restore", L"S", L"/only", L"registry,mail", L"/folder", L"Home\\Inbox"}, ConsoleVerb::Restore,
       [](const C& c) {
         // An "/only" that was given wins over the narrowing to mail that "/folder" brings by
         // itself, here with "/only" standing first.
         EXPECT_TRUE(c.parts.mail && c.parts.registry);
         EXPECT_FALSE(c.parts.program || c.parts.user);
       }},
      {{L"restore", L"S", L"/only", L"mail,program,user,registry", L"/folder", L"Inbox"}, ConsoleVerb::Restore,
       [](const C& c) { EXPECT_TRUE(c.parts.mail && c.parts.program && c.parts.user && c.parts.registry); }},
      {{L"restore", L"S", L"/HERE", L"/only", L"mail,registry"}, ConsoleVerb::Restore,
       [](const C& c) {
         EXPECT_TRUE(c.here);
         EXPECT_EQ(L"", c.intoFolder);
         EXPECT_TRUE(c.parts.mail && c.parts.registry);
       }},
      {{L"restore", L"S"}, ConsoleVerb::Restore, [](const C& c) { EXPECT_FALSE(c.here); }},
      {{L"recover", L"keep"}, ConsoleVerb::Recover, [](const C& c) { EXPECT_TRUE(c.keepRestored); }},
      {{L"Recover", L"UNDO"}, ConsoleVerb::Recover, [](const C& c) { EXPECT_FALSE(c.keepRestored); }},
  };
  for (const Good& c : cases) {
    const brv::ConsoleParse parsed = brv::ParseConsoleCommand(c.args);
    // ASSERT, not EXPECT, because the lines below dereference the command. A row that fails here
    // ends the test, so later rows are not tried.
    ASSERT_TRUE(parsed.command.has_value()) << Shown(c.args);
    EXPECT_EQ(brv::ParseError::None, parsed.error) << Shown(c.args);
    EXPECT_EQ(c.verb, parsed.command->verb) << Shown(c.args);
    c.expect(*parsed.command);
  }
}

TEST(ConsoleCommand, EveryWrongFormIsWrongUseWithItsReason) {
  using E = brv::ParseError;
  struct Wrong {
    std::vector<std::wstring> args;
    E error;
    // What the error is about: the argument as typed (the second "/TO", not "/to"), the verb where
    // the whole form is wrong, or empty where there is nothing to name. "history 1 2" names the
    // surplus "2", but "recover keep undo" names the first word.
    std::wstring detail;
  };
  // Counts are refused at both ends: 0 fails, and so does 1000000, although it is a proper number.
  const Wrong cases[] = {
      {{}, E::NoCommand, L""},
      {{L"lisst"}, E::UnknownCommand, L"lisst"},
      {{L"help", L"list"}, E::NoArguments, L"help"},
      {{L"list", L"x"}, E::NoArguments, L"list"},
      {{L"history", L"0"}, E::BadCount, L"0"},
      {{L"history", L"-1"}, E::BadCount, L"-1"},
      {{L"history", L"ten"}, E::BadCount, L"ten"},
      {{L"history", L"1000000"}, E::BadCount, L"1000000"},
      {{L"history", L"1", L"2"}, E::BadCount, L"2"},
      {{L"check"}, E::WantsOneSet, L"check"},
      {{L"check", L"a", L"b"}, E::WantsOneSet, L"check"},
      {{L"check", L"/yes"}, E::WantsOneSet, L"check"},
      {{L"backup", L"/to"}, E::WantsValue, L"/to"},
      {{L"backup", L"/to", L""}, E::WantsValue, L"/to"},
      {{L"backup", L"/to", L"a", L"/TO", L"b"}, E::GivenTwice, L"/TO"},
      {{L"backup", L"E:\\sets"}, E::UnknownOption, L"E:\\sets"},
      {{L"backup", L"/yes"}, E::UnknownOption, L"/yes"},
      {{L"restore"}, E::WantsOneSet, L"restore"},
      {{L"restore", L"/yes"}, E::WantsOneSet, L"restore"},
      {{L"restore", L"a", L"b"}, E::WantsOneSet, L"restore"},
      {{L"restore", L"S", L"/only"}, E::WantsValue, L"/only"},
      {{L"restore", L"S", L"/only", L"mail,,user"}, E::UnknownPart, L""},
      {{L"restore", L"S", L"/only", L"mail,Mail"}, E::PartTwice, L"mail"},
      {{L"restore", L"S", L"/only", L"letters"}, E::UnknownPart, L"letters"},
      {{L"restore", L"S", L"/only", L"mail", L"/only", L"user"}, E::GivenTwice, L"/only"},
      {{L"restore", L"S", L"/into"}, E::WantsValue, L"/into"},
      {{L"restore", L"S", L"/into", L"a", L"/into", L"b"}, E::GivenTwice, L"/into"},
      {{L"restore", L"S", L"/yes", L"/yes"}, E::GivenTwice, L"/yes"},
      {{L"restore", L"S", L"/force"}, E::UnknownOption, L"/force"},
      {{L"restore", L"S", L"/folder", L"Inbox", L"/only", L"user"}, E::FolderNeedsMail, L"/folder"},
      {{L"restore", L"S", L"/here", L"/here"}, E::GivenTwice, L"/here"},
      {{L"restore", L"S", L"/here", L"/into", L"D:\\x"}, E::HereOrInto, L"/here"},
      {{L"recover"}, E::WantsKeepOrUndo, L""},
      {{L"recover", L"yes"}, E::WantsKeepOrUndo, L"yes"},
      {{L"recover", L"keep", L"undo"}, E::WantsKeepOrUndo, L"keep"},
  };
  for (const Wrong& c : cases) {
    const brv::ConsoleParse parsed = brv::ParseConsoleCommand(c.args);
    EXPECT_FALSE(parsed.command.has_value()) << Shown(c.args);
    EXPECT_EQ(c.error, parsed.error) << Shown(c.args);
    EXPECT_EQ(c.detail, parsed.detail) << Shown(c.args);
  }
}

// Every argument is quoted, even a plain one. The backslash ending "D:\a b\" is doubled, because a
// single one would escape the closing quote and run the argument into the next. Inner quotes get a
// backslash each, and an empty argument stays as a pair of quotes, or it would vanish from the
// list.
TEST(ArgumentQuoting, TheCommandLineHandsOnEveryArgumentWhole) {
  // What CommandLineToArgvW needs to give back each argument unchanged: a folder with a blank
  // and a trailing backslash, an empty argument, a quote.
  EXPECT_EQ(L"\"C:\\Program Files\\Brimvault\\brimvault.exe\" \"check\" \"D:\\a b\\\\\" \"\" \"say \\\"hi\\\"\"",
            brv::BuildCommandLine(L"C:\\Program Files\\Brimvault\\brimvault.exe", {L"check", L"D:\\a b\\", L"", L"say \"hi\""}));
  EXPECT_EQ(L"\"C:\\b.exe\"", brv::BuildCommandLine(L"C:\\b.exe", {}));
}

}  // namespace
