/*
 * Turns the argument words into a ConsoleCommand, or into a ParseError with the word at fault, and
 * carries out nothing itself. ParseConsoleCommand compares the first word in lower case and
 * handles each verb in a block of its own that returns. The first mistake met ends the parse, so a
 * command is handed back only when the whole line is good. Options and values are quoted in errors
 * as they were typed, part names in lower case.
 */
#include "app/console_command.hpp"

#include <cwctype>

#include "common/decimal_number.hpp"

namespace brv {

namespace {

// Works on its own copy, so the typed spelling survives for folders, set names and error details.
// Only words to be compared go through here.
std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// Any leading slash makes an option, so a set path written as "/sets/a" is not accepted as a set.
// An empty argument is no option, which is why the callers test for emptiness separately.
bool IsOption(const std::wstring& arg) { return !arg.empty() && arg.front() == L'/'; }

ConsoleParse Wrong(ParseError error, std::wstring detail = {}) { return {std::nullopt, error, std::move(detail)}; }
ConsoleParse Good(const ConsoleCommand& command) { return {command, ParseError::None, {}}; }

// "/only mail,program": each of the four parts at most once, at least one.
bool ParseParts(const std::wstring& list, RestoreChoice& parts, ConsoleParse& error) {
  // RestoreChoice starts with every part on; without clearing it the first name would already
  // count as given twice. After an error `parts` may be half filled, and the caller drops it.
  parts = RestoreChoice{false, false, false, false};
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(L',', start);
    // For "mail,program" the comma at 4 gives "mail", then start 5 gives "program" and the loop
    // ends. "mail," leaves start at the text's end, which yields an empty name and so UnknownPart.
    // Spaces are not trimmed: "mail, program" fails on " program".
    const std::wstring name = Lower(list.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    bool* part = name == L"mail" ? &parts.mail
                 : name == L"program" ? &parts.program
                 : name == L"user" ? &parts.user
                 : name == L"registry" ? &parts.registry
                 : nullptr;
    if (!part) {
      error = Wrong(ParseError::UnknownPart, name);
      return false;
    }
    // The flag itself records that the part was named before.
    if (*part) {
      error = Wrong(ParseError::PartTwice, name);
      return false;
    }
    *part = true;
    if (comma == std::wstring::npos) return true;
    start = comma + 1;
  }
}

}  // namespace

bool IsConsoleCommand(const std::vector<std::wstring>& args) {
  if (args.empty() || args.front().empty()) return false;
  return !IsOption(args.front()) || args.front() == L"/?";
}

ConsoleParse ParseConsoleCommand(const std::vector<std::wstring>& args) {
  if (args.empty()) return Wrong(ParseError::NoCommand);
  const std::wstring verb = Lower(args.front());
  const std::vector<std::wstring> rest(args.begin() + 1, args.end());
  ConsoleCommand command;

  if (verb == L"help" || verb == L"/?") {
    if (!rest.empty()) return Wrong(ParseError::NoArguments, L"help");
    command.verb = ConsoleVerb::Help;
    return Good(command);
  }
  if (verb == L"list") {
    if (!rest.empty()) return Wrong(ParseError::NoArguments, L"list");
    command.verb = ConsoleVerb::List;
    return Good(command);
  }
  if (verb == L"history") {
    command.verb = ConsoleVerb::History;
    // The second argument is the one reported, whatever the first one holds.
    if (rest.size() > 1) return Wrong(ParseError::BadCount, rest[1]);
    if (rest.size() == 1) {
      const std::optional<int> count = ParseDecimal(rest.front(), 1, 100000);
      if (!count) return Wrong(ParseError::BadCount, rest.front());
      command.historyCount = *count;
    }
    return Good(command);
  }
  if (verb == L"check") {
    command.verb = ConsoleVerb::Check;
    if (rest.size() != 1 || IsOption(rest.front()) || rest.front().empty()) return Wrong(ParseError::WantsOneSet, L"check");
    command.set = rest.front();
    return Good(command);
  }
  if (verb == L"backup") {
    command.verb = ConsoleVerb::Backup;
    for (size_t i = 0; i < rest.size(); ++i) {
      const std::wstring option = Lower(rest[i]);
      if (option != L"/to") return Wrong(ParseError::UnknownOption, rest[i]);
      // A filled targetFolder means "/to" was seen before; this holds because an empty value is
      // refused just below.
      if (!command.targetFolder.empty()) return Wrong(ParseError::GivenTwice, rest[i]);
      if (i + 1 >= rest.size() || rest[i + 1].empty()) return Wrong(ParseError::WantsValue, rest[i]);
      // Steps over the value so the loop does not read it as an option. The value is taken even
      // when it begins with a slash.
      command.targetFolder = rest[++i];
    }
    return Good(command);
  }
  if (verb == L"restore") {
    command.verb = ConsoleVerb::Restore;
    bool onlyGiven = false;
    for (size_t i = 0; i < rest.size(); ++i) {
      const std::wstring option = Lower(rest[i]);
      // The set may stand before, between or after the options, but only once.
      if (!IsOption(rest[i])) {
        if (!command.set.empty()) return Wrong(ParseError::WantsOneSet, L"restore");
        if (rest[i].empty()) return Wrong(ParseError::WantsOneSet, L"restore");
        command.set = rest[i];
        continue;
      }
      if (option == L"/yes") {
        if (command.confirmed) return Wrong(ParseError::GivenTwice, rest[i]);
        command.confirmed = true;
        continue;
      }
      if (option == L"/here") {
        if (command.here) return Wrong(ParseError::GivenTwice, rest[i]);
        command.here = true;
        continue;
      }
      // Stays null for "/only", whose argument goes to ParseParts; the two folder options point it
      // at the field to fill.
      std::wstring* value = nullptr;
      if (option == L"/only") {
        // Needs its own flag, since the parts have no empty state to show that they were given.
        if (onlyGiven) return Wrong(ParseError::GivenTwice, rest[i]);
        onlyGiven = true;
      } else if (option == L"/folder") {
        value = &command.mailFolder;
      } else if (option == L"/into") {
        value = &command.intoFolder;
      } else {
        return Wrong(ParseError::UnknownOption, rest[i]);
      }
      if (value && !value->empty()) return Wrong(ParseError::GivenTwice, rest[i]);
      if (i + 1 >= rest.size() || rest[i + 1].empty()) return Wrong(ParseError::WantsValue, rest[i]);
      const std::wstring& argument = rest[++i];
      if (value) {
        *value = argument;
      } else {
        ConsoleParse error;
        if (!ParseParts(argument, command.parts, error)) return error;
      }
    }
    // These tests wait until the loop is over because the options come in any order. "/folder"
    // alone passes the mail test, as the mail is on by default; with "/only program" it fails.
    if (command.set.empty()) return Wrong(ParseError::WantsOneSet, L"restore");
    if (!command.mailFolder.empty() && !command.parts.mail) return Wrong(ParseError::FolderNeedsMail, L"/folder");
    if (command.here && !command.intoFolder.empty()) return Wrong(ParseError::HereOrInto, L"/here");
    // One mail folder asked for is that folder alone: the other parts come back only when
    // "/only" names them as well.
    if (!command.mailFolder.empty() && !onlyGiven) command.parts = RestoreChoice{true, false, false, false};
    return Good(command);
  }
  if (verb == L"recover") {
    command.verb = ConsoleVerb::Recover;
    // No argument or more than one leaves the choice empty, which the next test refuses.
    const std::wstring choice = rest.size() == 1 ? Lower(rest.front()) : L"";
    if (choice != L"keep" && choice != L"undo") return Wrong(ParseError::WantsKeepOrUndo, rest.empty() ? L"" : rest.front());
    command.keepRestored = choice == L"keep";
    return Good(command);
  }
  return Wrong(ParseError::UnknownCommand, args.front());
}

}  // namespace brv
