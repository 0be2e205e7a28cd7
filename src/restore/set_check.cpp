/*
 * Tests a backup set's archives and registry export, and tells the user what is damaged and what
 * can still be restored. CheckSet gathers two lists on the way, the problems and the restorable
 * parts, and builds its message from them at the end. The verdict is also kept as a mark under the
 * set's name, which MarkDamagedRows later turns into a note in the list. A check that is
 * cancelled, or that finds no set in the folder, leaves the marks as they were.
 */
#include "restore/set_check.hpp"

#include <algorithm>

#include "backup/operation_guard.hpp"
#include "restore/check_messages.hpp"
#include "restore/mail_folders.hpp"
#include "restore/restore_command.hpp"
#include "restore/restore_parts.hpp"
#include "restore/restore_plan.hpp"

namespace brv::catalogue {

namespace {

// Keeps the message short when much is damaged: with a limit of 3 and 5 damaged members, three
// names are followed by a text that counts the other 2.
std::wstring JoinedNames(const std::vector<DamagedMember>& damaged, const lang::Messages& messages) {
  std::wstring names;
  const size_t named = std::min(damaged.size(), kNamedMembers);
  for (size_t i = 0; i < named; ++i) names += (i ? L", " : L"") + damaged[i].name;
  if (damaged.size() > named) names += L", " + Text(messages, kCheckMoreMembers, {std::to_wstring(damaged.size() - named)});
  return names;
}

// Why the set's registry export would not be imported; empty when it would.
std::wstring RegistryProblem(RestoreDisk& disk, const std::wstring& setFolder, const lang::Messages& messages) {
  // The name is appended directly, so `setFolder` must already end in a separator.
  const std::wstring file = setFolder + kRegistryExportName;
  const FileReadResult read = disk.ReadFile(file);
  if (read.status == FileReadResult::Status::missing) return Text(messages, kRegistryMissing, {file});
  if (read.status != FileReadResult::Status::ok) return Text(messages, kRegistryUnreadable, {file, read.reason});
  const registry::ImportCheck check = registry::CheckImportFile(read.bytes);
  switch (check.verdict) {
    case registry::ImportCheck::Verdict::Accepted:
      return {};
    case registry::ImportCheck::Verdict::ForeignKey:
      return Text(messages, kRegistryForeignKey, {file, check.detail});
    case registry::ImportCheck::Verdict::NotAnExport:
      // Leaves the switch for the return below it, which therefore also answers any verdict
      // without a case of its own.
      break;
  }
  return Text(messages, kRegistryNotExport, {file, check.detail});
}

// The mail archive's top folders (the accounts) that hold no damaged file: each can be restored
// on its own.
struct SoundFolders {
  std::vector<std::wstring> names;
  // Counts the damaged folders too, so the message can say how many of all are sound.
  size_t total = 0;
};

// "Ann/Inbox/a.tbb" gives "Ann". A name without a separator gives an empty string, so a damaged
// file at the top of the archive is not charged to an account folder.
std::wstring TopName(const std::wstring& member) {
  const size_t separator = member.find_first_of(L"/\\");
  return separator == std::wstring::npos ? std::wstring() : member.substr(0, separator);
}

SoundFolders SoundMailFolders(const ArchiveTestResult& result) {
  std::vector<ArchiveMember> members;
  for (const std::wstring& name : result.members) {
    // The test result holds bare names, so a folder is known only by its trailing separator. The
    // size is given as 0 because only the names of the tree's nodes are used here.
    const bool folder = !name.empty() && (name.back() == L'/' || name.back() == L'\\');
    members.push_back({name, 0, folder});
  }
  SoundFolders sound;
  const std::vector<MailFolderNode> tree = BuildMailFolderTree(members);
  sound.total = tree.size();
  for (const MailFolderNode& node : tree) {
    const bool damaged = std::any_of(result.damaged.begin(), result.damaged.end(), [&](const DamagedMember& member) {
      return ComparablePath(TopName(member.name)) == ComparablePath(node.name);
    });
    if (!damaged) sound.names.push_back(node.name);
  }
  return sound;
}

}  // namespace

CheckReport CheckSet(const ListRow* selected, CheckServices s) {
  CheckReport report;
  if (!selected) return report;
  // Held until the function returns, so the marks are changed and the messages shown under the
  // same guard as the reading.
  backup::OperationGuard guard(s.operations, backup::OperationKind::Check);
  if (!guard.Held()) return report;
  if (s.pendingRestore.Refusal()) return report;
  // The row is copied: the list may be read anew while the archives are read.
  const ListRow row = *selected;
  // The returns above leave this unset, which tells the caller that no check took place.
  report.ran = true;
  report.setFolder = row.folder;
  // Two forms of one folder: this one has file names appended to it, the next is for messages.
  const std::wstring setFolder = CheckPfadEnd(row.folder);
  const std::wstring shownSet = WithoutTrailingBackslash(row.folder);
  if (!s.disk.FileExists(setFolder + kDescriptionFileName)) {
    report.reason = Text(s.messages, kCheckNoSet, {shownSet, kDescriptionFileName});
    s.messages.Show(report.reason);
    return report;
  }

  const std::vector<RestoreStep> steps = ReadRestoreSteps(s.disk, setFolder);
  // Steps without an archive are not counted, so with three steps of which one is skipped the
  // progress runs 1 of 2, 2 of 2.
  size_t total = 0;
  for (const RestoreStep& step : steps) total += step.Skipped() ? 0 : 1;
  // Clears the step title on every way out from here on, the cancelled return and a passing
  // exception included.
  struct StepTitleReset {
    RestoreWindows& windows;
    ~StepTitleReset() { windows.ShowStep({}); }
  } stepTitleReset{s.windows};

  std::vector<std::wstring> problems;
  std::wstring restorable;
  auto addRestorable = [&](RestorePart part) {
    restorable += (restorable.empty() ? L"" : L", ") + PartName(s.messages, part);
  };
  size_t done = 0;
  // Stays empty unless the mail archive could be read and has damaged members; only then is it
  // worth naming single accounts.
  std::optional<SoundFolders> soundMail;
  for (const RestoreStep& step : steps) {
    if (step.Skipped()) {
      problems.push_back(Text(s.messages, kCheckMissing, {step.Label()}));
      continue;
    }
    s.windows.ShowStep(Text(s.messages, kCheckStep,
                            {std::to_wstring(++done), std::to_wstring(total),
                             PartName(s.messages, PartOfStepKey(step.key))}));
    ArchiveTestResult result;
    // An archive that cannot be read becomes one problem line and the loop goes on, so the user
    // hears about all parts in one run.
    try {
      result = s.archives.TestEveryMember(step.archive);
    } catch (const ArchiveError& e) {
      problems.push_back(Text(s.messages, kCheckUnreadable, {step.Label(), e.reason()}));
      continue;
    }
    // Cancelling drops the problems found so far: an incomplete check neither sets nor clears a
    // mark.
    if (result.cancelled) {
      s.windows.ReturnToMainWindow();
      report.outcome = history::RunOutcome::Cancelled;
      report.reason = Text(s.messages, kCancelled);
      s.messages.Show(report.reason);
      return report;
    }
    if (!result.damaged.empty()) {
      problems.push_back(Text(s.messages, kCheckMembersDamaged, {step.Label(), JoinedNames(result.damaged, s.messages)}));
      if (PartOfStepKey(step.key) == RestorePart::Mail) soundMail = SoundMailFolders(result);
      continue;
    }
    // Reached only by an archive that was read to its end without a damaged member.
    addRestorable(PartOfStepKey(step.key));
  }
  // Looked at whatever the archives gave, since the registry part can be restored when they
  // cannot. A missing export counts as a problem and so marks the set damaged.
  const std::wstring registryProblem = RegistryProblem(s.disk, setFolder, s.messages);
  if (registryProblem.empty())
    addRestorable(RestorePart::Registry);
  else
    problems.push_back(registryProblem);
  s.windows.ReturnToMainWindow();

  // Only a check without a single problem removes the mark that an earlier one may have left.
  if (problems.empty()) {
    s.marks.Clear(row.setName);
    report.outcome = history::RunOutcome::Completed;
    s.messages.Show(Text(s.messages, kCheckGood, {shownSet}));
    return report;
  }
  // The folder is stored with the name so that MarkDamagedRows can tell apart sets of the same
  // name.
  s.marks.MarkDamaged(row.setName, row.folder);
  std::wstring text = Text(s.messages, kCheckDamagedHead, {shownSet});
  for (const std::wstring& line : problems) text += L"\r\n\u2022 " + line;
  text += L"\r\n\r\n" + (restorable.empty() ? Text(s.messages, kCheckNothingRestorable)
                                            : Text(s.messages, kCheckStillRestorable, {restorable}) + L" " +
                                                  (s.console ? Text(s.messages, kCheckHowConsole, {row.setName})
                                                             : Text(s.messages, kCheckHowWindow)));
  // Left out when every account holds damage. With accounts Ann, Bob and Eve and a damaged file
  // under Bob, the text gives 2 of 3 and names Ann and Eve.
  if (soundMail && !soundMail->names.empty()) {
    std::wstring names;
    for (const std::wstring& name : soundMail->names) names += (names.empty() ? L"" : L", ") + name;
    text += L"\r\n\r\n" +
            Text(s.messages, kCheckMailSound,
                 {std::to_wstring(soundMail->names.size()), std::to_wstring(soundMail->total), names}) +
            L" " +
            (s.console ? Text(s.messages, kCheckMailHowConsole, {row.setName}) : Text(s.messages, kCheckMailHowWindow));
  }
  report.reason = text;
  s.messages.Show(text);
  return report;
}

// Adds to the caption instead of setting it, so it expects freshly built rows: a second pass over
// the same ones would add the note again.
void MarkDamagedRows(std::vector<ListRow>& rows, CheckMarks& marks, const lang::Messages& messages) {
  const std::map<std::wstring, std::wstring> damaged = marks.DamagedSets();
  for (ListRow& row : rows) {
    const auto mark = damaged.find(row.setName);
    // A mark left by a set of the same name elsewhere says nothing about this one.
    if (mark != damaged.end() && CheckPfadEnd(mark->second) == CheckPfadEnd(row.folder))
      row.caption += L" " + Text(messages, kCheckDamagedMark);
  }
}

}  // namespace brv::catalogue
