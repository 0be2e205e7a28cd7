/*
 * Turns a set's description into restore steps and checks whether they can run. ReadRestoreSteps
 * walks a fixed table, pairing each target folder the description gives with an archive in the
 * set. A step without an archive stays in the list, and CheckRestoreSteps passes over it. The
 * check inspects the other archives in order, adds up their needs per volume and stops at the
 * first step that fails, so later steps then have no required size yet.
 */
#include "restore/restore_plan.hpp"

#include <map>

#include "restore/restore_messages.hpp"

namespace brv::catalogue {

namespace {

struct StepKind {
  const wchar_t* key;
  const wchar_t* baseName;
  bool replacesFolder;
};

constexpr StepKind kSteps[] = {
    {L"TB_Mail_Dir", L"TB_Mails", true},
    {L"TB_Prog_Dir", L"TB_Prog", true},
    {L"Variable_Dir", L"Variable_Data", false},
};

std::wstring WholeMegabytes(std::uint64_t bytes) {
  // Rounds up, so a small shortage doesn't read as 0: 1 byte gives 1, 1048576 bytes give 1 and
  // 1048577 give 2.
  return std::to_wstring((bytes + (1u << 20) - 1) >> 20);
}

}  // namespace

std::wstring RestoreStep::Label() const { return archiveName + L" (" + WithoutTrailingBackslash(target) + L")"; }

std::vector<RestoreStep> ReadRestoreSteps(CatalogueDisk& disk, const std::wstring& setFolder) {
  const std::wstring description = setFolder + kInfoFileName;
  std::vector<RestoreStep> steps;
  for (const StepKind& kind : kSteps) {
    const std::optional<std::wstring> target = disk.DescriptionValue(description, kind.key);
    if (!target) continue;
    RestoreStep step;
    step.key = kind.key;
    step.target = *target;
    step.replacesFolder = kind.replacesFolder;
    const std::wstring tbz = std::wstring(kind.baseName) + L".tbz";
    const std::wstring zip = std::wstring(kind.baseName) + L".zip";
    if (disk.FileExists(setFolder + tbz)) {
      step.archiveName = tbz;
      step.archive = setFolder + tbz;
    } else {
      // The name is set even when the file is absent, so Label() can still name the step; the
      // empty archive path is what makes it Skipped().
      step.archiveName = zip;
      if (disk.FileExists(setFolder + zip)) step.archive = setFolder + zip;
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

// `message` is written on a refusal only; Ready and Cancelled leave it as it was.
CheckOutcome CheckRestoreSteps(std::vector<RestoreStep>& steps, RestoreDisk& disk, RestoreArchives& archives,
                               const lang::Messages& messages, std::wstring& message) {
  auto refuse = [&](const std::wstring& reason) {
    message = Text(messages, kCannotRestore, {reason});
    return CheckOutcome::Refused;
  };
  struct Volume {
    std::uint64_t freeBytes = 0;
    std::uint64_t required = 0;
  };
  std::map<std::wstring, Volume> volumes;
  for (RestoreStep& step : steps) {
    if (step.Skipped()) continue;
    if (ParentFolder(step.target).empty()) return refuse(Text(messages, kTargetNotReplaceable, {step.Label()}));
    ArchiveSummary summary;
    try {
      summary = step.archiveFolder.empty() ? archives.Inspect(step.archive)
                                           : archives.InspectFolder(step.archive, step.archiveFolder);
    } catch (const ArchiveError& e) {
      return refuse(Text(messages, kArchiveUnreadable, {step.Label(), e.reason()}));
    }
    // Comes before the other results are looked at, so a cancelled test ends the check without a
    // refusal message.
    if (summary.cancelled) return CheckOutcome::Cancelled;
    if (summary.damage) return refuse(Text(messages, kArchiveDamaged, {step.Label(), *summary.damage}));
    if (summary.unacceptableName)
      return refuse(Text(messages, kArchiveBadName, {step.Label(), *summary.unacceptableName}));
    step.requiredBytes = summary.requiredBytes;
    const std::optional<VolumeSpace> space = disk.SpaceFor(step.target);
    if (!space) continue;  // a volume that cannot be asked shows a full disk while unpacking
    // Every staged copy stays until all are in place, so the steps on one volume add up.
    Volume& volume = volumes.try_emplace(space->volume, Volume{space->freeBytes, 0}).first->second;
    // The free room is the figure from the first step on this volume. With 1000 MB free, a step of
    // 600 MB passes; a second of 500 MB brings the sum to 1100 and is refused under its own label.
    // An exact fit passes.
    volume.required += summary.requiredBytes;
    if (volume.required > volume.freeBytes)
      return refuse(
          Text(messages, kNoRoom, {step.Label(), WholeMegabytes(volume.required), WholeMegabytes(volume.freeBytes)}));
  }
  return CheckOutcome::Ready;
}

}  // namespace brv::catalogue
