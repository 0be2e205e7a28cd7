#pragma once
// The commands an administrator gives on the command line, such as "brimvault list" or
// "brimvault restore 14_12_2025#10_48_05 /only mail /yes". Portable: the console and the
// operations behind them are the Windows side's.
#include <optional>
#include <string>
#include <vector>

namespace brv {

// The command's exit codes, for scripts.
enum class ExitCode : int { Done = 0, Failed = 1, WrongUse = 2, Refused = 3, Cancelled = 4 };

enum class ConsoleVerb { Help, List, History, Check, Backup, Restore, Recover };

// The parts a restore may be limited to with "/only".
struct RestoreChoice {
  bool mail = true;
  bool program = true;
  bool user = true;
  bool registry = true;
};

struct ConsoleCommand {
  ConsoleVerb verb = ConsoleVerb::Help;
  int historyCount = 10;     // history: how many of the last lines
  std::wstring set;          // check, restore: a set folder or its catalogue name
  std::wstring targetFolder; // backup "/to": empty for the standard folder
  RestoreChoice parts;       // restore "/only"; only the mail when "/folder" is given without it
  std::wstring mailFolder;   // restore "/folder": one folder inside the mail folder, empty for all
  std::wstring intoFolder;   // restore "/into": empty to restore where the set came from
  bool here = false;         // restore "/here": into this computer's folders of The Bat!
  bool confirmed = false;    // restore "/yes": without it nothing is changed
  bool keepRestored = false; // recover: "keep" the restored content, or "undo" it
};

// Why the arguments are wrong; `detail` names the word at fault.
enum class ParseError {
  None,
  NoCommand,
  UnknownCommand,   // the first word
  NoArguments,      // the command, which takes none
  BadCount,         // history's argument
  WantsOneSet,      // the command
  UnknownOption,    // the option
  GivenTwice,       // the option
  WantsValue,       // the option
  UnknownPart,      // the part after /only
  PartTwice,        // the part after /only
  FolderNeedsMail,  // "/folder" while "/only" leaves the mail out
  WantsKeepOrUndo,  // recover's argument
  HereOrInto,       // "/here" together with "/into"
};

struct ConsoleParse {
  std::optional<ConsoleCommand> command;  // empty: wrong use, `error` says why
  ParseError error = ParseError::None;
  std::wstring detail;
};

// Whether the arguments ask for a command rather than the window: the first one is a word
// (the window's switches all begin with "/"), or "/?".
bool IsConsoleCommand(const std::vector<std::wstring>& args);

// `args` are the arguments after the program's path. Command words and options are matched
// without regard to case, as Windows users expect.
ConsoleParse ParseConsoleCommand(const std::vector<std::wstring>& args);

}  // namespace brv
