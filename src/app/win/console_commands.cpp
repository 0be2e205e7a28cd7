// The console commands: the same catalogue, check and history logic as the main window's,
// with the console in place of message boxes and the progress window.
#include "app/win/console_commands.hpp"

#include <optional>
#include <set>

#include "app/app_messages.hpp"
#include "app/console_catalogue.hpp"
#include "app/console_command.hpp"
#include "app/run_recorder.hpp"
#include "app/run_records.hpp"
#include "app/win/console_context.hpp"
#include "backup/win/system_ports.hpp"
#include "app/status_words.hpp"
#include "backup/set_layout.hpp"
#include "catalogue/keep_marks.hpp"
#include "catalogue/retention_preview.hpp"
#include "catalogue/retention_run.hpp"
#include "catalogue/settings_catalogue_store.hpp"
#include "common/codepage.hpp"
#include "common/fill_in.hpp"
#include "common/settings_keys.hpp"
#include "history/run_history.hpp"
#include "history/win/windows_history_file.hpp"
#include "restore/settings_check_marks.hpp"
#include "restore/zip_check_archives.hpp"
#include "zip/zip_archiver.hpp"

namespace brv {

namespace {

// The messages are bound at compile time; their language is chosen only when Text is called at run
// time.
constexpr const lang::Message& kUsage = Msg(L"CLI_USAGE");
constexpr const lang::Message& kWrongUse = Msg(L"CLI_WRONG_USE");
constexpr const lang::Message& kEmptyList = Msg(L"CLI_LIST_EMPTY");
constexpr const lang::Message& kNoHistory = Msg(L"CLI_HISTORY_EMPTY");
constexpr const lang::Message& kHistoryUnreadable = Msg(L"CLI_HISTORY_UNREADABLE");

// Why the arguments are wrong, in the settings' language.
std::wstring WrongUseReason(const ConsoleMessages& messages, const ConsoleParse& parsed) {
  // Pairs a parse error with the message that explains it.
  struct Reason {
    ParseError error;
    const lang::Message& message;
  };
  static const Reason kReasons[] = {
      {ParseError::NoCommand, Msg(L"CLI_E_NO_COMMAND")},
      {ParseError::UnknownCommand, Msg(L"CLI_E_UNKNOWN_COMMAND")},
      {ParseError::NoArguments, Msg(L"CLI_E_NO_ARGUMENTS")},
      {ParseError::BadCount, Msg(L"CLI_E_COUNT")},
      {ParseError::WantsOneSet, Msg(L"CLI_E_ONE_SET")},
      {ParseError::UnknownOption, Msg(L"CLI_E_UNKNOWN_OPTION")},
      {ParseError::GivenTwice, Msg(L"CLI_E_TWICE")},
      {ParseError::WantsValue, Msg(L"CLI_E_VALUE")},
      {ParseError::UnknownPart, Msg(L"CLI_E_UNKNOWN_PART")},
      {ParseError::PartTwice, Msg(L"CLI_E_PART_TWICE")},
      {ParseError::FolderNeedsMail, Msg(L"CLI_E_FOLDER_MAIL")},
      {ParseError::WantsKeepOrUndo, Msg(L"CLI_E_RECOVER")},
      {ParseError::HereOrInto, Msg(L"CLI_E_HERE_INTO")},
  };
  // A linear search is enough for this short table. The parser's detail, such as the offending
  // argument, is filled into the message found.
  for (const Reason& reason : kReasons)
    if (reason.error == parsed.error) return Text(messages, reason.message, {parsed.detail});
  // An error without an entry in the table still shows its detail, so a new ParseError needs a row
  // above to get a sentence of its own.
  return parsed.detail;
}

// Adapts the message lookup to the callback that the wording functions take. The callback holds
// messages by reference and must not outlive it; the callers here use it within a single
// expression.
StatusTexts TextsOf(const ConsoleMessages& messages) {
  return [&messages](const wchar_t* id, const wchar_t* builtIn) { return messages.Text(lang::Message{id, builtIn}); };
}

// Prints one line for each set and ends with Done, also for an empty catalogue. It takes no
// operation slot, so an operation in another copy does not refuse it.
int List(ConsoleContext& c) {
  catalogue::SettingsCatalogueStore store(c.settings);
  catalogue::SettingsCheckMarks marks(c.settings);
  // The standard folder, where a run killed on the way leaves its set uncatalogued.
  const std::wstring standardFolder = c.settings.ValueExists(kSettingsSection, kAutoDirKey)
                                           ? c.settings.ReadString(kSettingsSection, kAutoDirKey, L"")
                                           : L"";
  std::vector<ListedSet> sets = ListCatalogue(store, c.disk, marks, standardFolder);
  // There is no early return: with no sets the loops below do nothing.
  if (sets.empty()) c.console.Line(c.messages.Text(kEmptyList));
  // The marks the window's list shows: kept, removed by the next backup, undated.
  std::vector<catalogue::ListRow> rows;
  // The rows are copied so that the marks can be written into them. Row i must go on belonging to
  // set i, because the output loop reads both by the same index.
  for (const ListedSet& set : sets) rows.push_back(set.row);
  const std::set<std::wstring> kept = catalogue::ReadKeepMarks(c.settings);
  // One moment serves both the removal preview and the undated names, so a line's marks cannot
  // rest on two different times.
  const WallClockTime now = CurrentLocalTime();
  catalogue::MarkRetentionRows(
      rows, kept,
      catalogue::SetsTheNextBackupRemoves(store, c.disk, catalogue::ReadRetentionPolicy(c.settings), kept,
                                          catalogue::ReadDamagedSetNames(c.settings), standardFolder, now),
      catalogue::UndatedSetNames(store, now), c.messages);
  for (size_t i = 0; i < sets.size(); ++i) {
    const ListedSet& set = sets[i];
    // The size is kept in KiB and SizeWords is given bytes: 3 KiB becomes 3072. Only complete and
    // damaged sets show a size; any other state gets a dash.
    const std::wstring size = set.state == ListedState::Complete || set.state == ListedState::Damaged
                                  ? SizeWords(set.row.sizeKiB * 1024, TextsOf(c.messages))
                                  : L"-";
    // The caption comes from the marked copy, while state and folder come from the set as it was
    // listed.
    c.console.Line(rows[i].caption + L"  " + size + L"  " + c.messages.Text(StateWord(set.state)) + L"  " +
                   WithoutTrailingBackslash(set.row.folder));
  }
  return Code(ExitCode::Done);
}

// Shows at most the last count lines of the history file. Only a failed read is an error; an empty
// history gets its message and still ends with Done.
int History(ConsoleContext& c, size_t count) {
  history::WindowsHistoryFiles files;
  const std::wstring path = c.appDir + history::kHistoryFileName;
  const FileReadResult read = files.Read(path);
  if (read.status == FileReadResult::Status::failed) {
    c.console.ErrorLine(FillIn(c.messages.Text(kHistoryUnreadable), {path, read.reason}));
    return Code(ExitCode::Failed);
  }
  // The views point into read.bytes, so read has to stay alive and unchanged until the last line
  // is printed.
  const std::vector<std::string_view> lines = LastLines(read.bytes, count);
  if (lines.empty()) c.console.Line(c.messages.Text(kNoHistory));
  for (std::string_view line : lines) {
    // A line the program did not write, or wrote in a later form, is shown as it stands.
    const std::optional<history::RunEntry> entry = history::ParseRunLine(line);
    c.console.Line(entry ? HistoryLine(*entry, TextsOf(c.messages)) : Utf8ToWide(line));
  }
  return Code(ExitCode::Done);
}

// Shares the lock, finds the set, then checks it inside RunRecorded, so that the run reaches the
// history. A set that cannot be used ends the command before that and leaves no history line.
int Check(ConsoleContext& c, const std::wstring& given) {
  // The check marks sets and reads archives that the window's commands may be changing.
  c.ShareOperationLock();
  catalogue::SettingsCatalogueStore store(c.settings);
  // FindUsableSet fills this in and has already said why, so a missing row only needs its code
  // returned.
  int refused = 0;
  const std::optional<catalogue::ListRow> row = c.FindUsableSet(store, given, refused);
  if (!row) return refused;
  // Owns the archiver and the handlers attached to it, and must therefore outlive archives, which
  // works on that archiver.
  ConsoleArchiver engine(c.console);
  // The cancel flag belongs to the whole process, so the lambda captures nothing.
  catalogue::ZipCheckArchives archives(engine.archiver, [] { return Console::CancelRequested(); });
  catalogue::SettingsCheckMarks marks(c.settings);
  ConsoleRestoreWindows windows(c.console);
  backup::SystemClock clock;
  // The lambda refers to locals of this function, which is sound because its result is needed here
  // before they go out of scope.
  const catalogue::CheckReport report =
      RunRecorded<catalogue::CheckReport>(history::RunKind::Check, c.RunClockOf(clock), c.Recorder(), [&] {
        return catalogue::CheckSet(&*row, {c.messages, c.disk, archives, windows, marks, c.pendingRestore, c.operations, true});
      });
  // When the check did not run there is no outcome to translate, so this test has to come before
  // ExitOf.
  if (!report.ran) return Code(ExitCode::Refused);
  return ExitOf(report.outcome);
}

}  // namespace

int RunConsoleCommand(const std::vector<std::wstring>& args) {
  // Comes before the parsing because even a complaint about the arguments needs the console and
  // the settings' language.
  ConsoleContext c;
  const ConsoleParse parsed = ParseConsoleCommand(args);
  // The reason and the usage both go to the error output, so redirected standard output stays free
  // of them. Help prints the same usage as a regular result.
  if (!parsed.command) {
    c.console.ErrorLine(FillIn(c.messages.Text(kWrongUse), {WrongUseReason(c.messages, parsed)}));
    c.console.ErrorLine(c.messages.Text(kUsage));
    return Code(ExitCode::WrongUse);
  }
  const ConsoleCommand& command = *parsed.command;
  // There is no default case, so a compiler that warns about unhandled enumerators points to a
  // verb added later.
  switch (command.verb) {
    case ConsoleVerb::Help: c.console.Line(c.messages.Text(kUsage)); return Code(ExitCode::Done);
    case ConsoleVerb::List: return List(c);
    // The cast needs a count of zero or more; a negative one would become a huge size_t.
    case ConsoleVerb::History: return History(c, static_cast<size_t>(command.historyCount));
    case ConsoleVerb::Check: return Check(c, command.set);
    case ConsoleVerb::Backup: return ConsoleBackup(c, command);
    case ConsoleVerb::Restore: return ConsoleRestore(c, command);
    case ConsoleVerb::Recover: return ConsoleRecover(c, command);
  }
  // Reached only with a value outside the cases above.
  return Code(ExitCode::WrongUse);
}

}  // namespace brv
