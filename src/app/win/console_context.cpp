/*
 * Ties the console commands to the shared lock, catalogue and history code. ShareOperationLock
 * installs a process-wide lock and a refusal listener, which the ConsoleContext destructor takes
 * out again. FindUsableSet turns a typed name into a row or an exit code, and ExitOf translates a
 * run's outcome.
 */
#include "app/win/console_context.hpp"

#include <optional>

#include "app/app_messages.hpp"
#include "app/console_catalogue.hpp"
#include "app/win/builtin_language.hpp"
#include "backup/operation_record.hpp"
#include "catalogue/set_contents.hpp"
#include "common/fill_in.hpp"
#include "common/codepage.hpp"
#include "history/run_history.hpp"
#include "history/win/windows_history_file.hpp"
#include "lang/message_text.hpp"
#include "registry/win/reg_tool.hpp"

namespace brv {

namespace {

constexpr const lang::Message& kNoSet = Msg(L"CLI_NO_SET");

}  // namespace

ConsoleMessages::ConsoleMessages(Console& console, int languageCode)
    : console_(console), file_(BuiltInLanguage(::GetModuleHandleW(nullptr), languageCode)) {}

std::wstring ConsoleMessages::Text(const lang::Message& message) const { return lang::MessageIn(file_, message); }

registry::ImportResult ConsoleRestoreWindows::ImportRegistryText(const std::string& bytes) {
  return registry::ImportRegistryText(bytes);
}

void ConsoleContext::ShareOperationLock() {
  // A second call changes nothing, so the lock already registered is never replaced.
  if (lock_) return;
  lock_ = std::make_unique<backup::NamedOperationLock>(appDir);
  backup::OperationGuard::SetProcessLock(lock_.get());
  backup::OperationGuard::SetRefusalListener([this](const backup::RunningOperation& running) {
    refusedBusy = true;
    console.ErrorLine(backup::OperationBusyText(running, messages));
  });
}

ConsoleContext::~ConsoleContext() {
  if (!lock_) return;
  // The listener captures this and the guard holds a bare pointer to the lock. Both are cleared
  // here, before the members are destroyed.
  backup::OperationGuard::SetRefusalListener(nullptr);
  backup::OperationGuard::SetProcessLock(nullptr);
}

std::optional<catalogue::ListRow> ConsoleContext::FindUsableSet(catalogue::CatalogueStore& store,
                                                                const std::wstring& given, int& exitCode) {
  // Set in advance for both failing returns; callers read it only when no row comes back.
  exitCode = Code(ExitCode::Refused);
  const std::optional<catalogue::ListRow> row = FindSet(store, disk, given);
  if (row && catalogue::RefuseUnavailableSet(disk, messages, *row)) return std::nullopt;
  // Covers a name that was not found and a folder without its info file.
  if (!row || !disk.FileExists(catalogue::WithTrailingBackslash(row->folder) + catalogue::kInfoFileName)) {
    console.ErrorLine(Text(messages, kNoSet, {given}));
    return std::nullopt;
  }
  return row;
}

void ConsoleContext::Record(const history::RunEntry& entry) {
  history::WindowsHistoryFiles historyFiles;
  history::RunHistory(historyFiles, appDir + history::kHistoryFileName).Append(entry);
}

ConsoleArchiver::ConsoleArchiver(Console& console) : progress(console) {
  zip::ApplyProgramSettings(archiver);
  handlers.Attach(archiver);
}

int ExitOf(history::RunOutcome outcome) {
  switch (outcome) {
    case history::RunOutcome::Completed: return Code(ExitCode::Done);
    case history::RunOutcome::Cancelled: return Code(ExitCode::Cancelled);
    // Any outcome other than completed or cancelled counts as failed.
    default: return Code(ExitCode::Failed);
  }
}

}  // namespace brv
