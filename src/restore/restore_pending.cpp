#include "restore/restore_pending.hpp"

#include "restore/restore_plan.hpp"
#include "restore/restore_recovery.hpp"
#include "restore/restore_transaction.hpp"

namespace brv::catalogue {

namespace {


// The journal's folders and whatever of its staging and previous copies is still on disk.
std::wstring PendingFolders(const RestoreJournal& journal, RestoreDisk& disk) {
  std::wstring lines;
  const auto add = [&lines](const std::wstring& path) { lines += (lines.empty() ? L"" : L"\r\n") + path; };
  for (const JournalStep& step : journal.steps) {
    add(step.target);
    for (const std::wstring* leftover : {&step.staging, &step.previous})
      if (!leftover->empty() && NameTaken(disk, *leftover)) add(*leftover);
  }
  return lines;
}

}  // namespace

std::optional<std::wstring> PendingRestoreGate::Refusal() {
  const std::optional<std::string> text = journal_.Read();
  if (!text) return std::nullopt;
  const std::optional<RestoreJournal> journal = ParseJournal(*text);
  // Asked; or cut short while unpacking, when nothing had changed and there is nothing to choose;
  // or a journal that cannot be trusted, which is told and dropped, never acted on.
  const bool settleNow =
      policy_ == PendingRestorePolicy::Ask || !journal || journal->phase == RestoreJournal::Phase::Unpacking;
  if (settleNow && SettleInterruptedRestore(journal_, disk_, messages_, RecoveryChoice::Ask)) return std::nullopt;
  const std::wstring refusal =
      Text(messages_, kRestorePending,
           {journal ? PendingFolders(*journal, disk_) : std::wstring(), messages_.Text(howToSettle_)});
  // What could not be settled has just been told.
  if (!settleNow) messages_.Show(refusal);
  return refusal;
}

}  // namespace brv::catalogue
