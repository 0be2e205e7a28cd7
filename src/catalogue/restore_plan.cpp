/*
 * Turns a set's description into restore steps and checks each of them without changing the disk.
 * Reading decides which archive serves a step and leaves the path empty when there is none; the
 * check passes over such steps and stops at the first one that cannot run. The path helpers work
 * on text alone, and the transaction uses them too when it places its folders.
 */
#include "catalogue/restore_plan.hpp"

#include <cwctype>
#include <map>

#include "catalogue/restore_messages.hpp"

namespace brv::catalogue {

namespace {

struct StepKind {
  const wchar_t* key;
  const wchar_t* baseName;
  bool replacesFolder;
};

// The row order becomes the order of the steps, and with it that of checking, unpacking and the
// list of skipped steps. Only the last row goes over an existing folder instead of replacing it.
constexpr StepKind kSteps[] = {
    {L"TB_Mail_Dir", L"TB_Mails", true},
    {L"TB_Prog_Dir", L"TB_Prog", true},
    {L"Variable_Dir", L"Variable_Data", false},
};

std::wstring Text(const CatalogueMessages& messages, const MessageText& text, const std::vector<std::wstring>& args) {
  return FormatMessage(messages.Text(text.id, text.builtIn), args);
}

// Rounds up, so that a small need does not show as 0: 1 byte gives 1, 1048576 bytes give 1 and
// 1048577 give 2.
std::wstring WholeMegabytes(std::uint64_t bytes) {
  return std::to_wstring((bytes + (1u << 20) - 1) >> 20);
}

// For comparing only. Each character is replaced by exactly one, so positions in the folded text
// still fit.
std::wstring FoldCase(const std::wstring& path) {
  std::wstring folded = WithoutTrailingBackslash(path);
  for (wchar_t& c : folded) c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towupper(c));
  return folded;
}

}  // namespace

std::wstring RestoreStep::Label() const { return archiveName + L" (" + WithoutTrailingBackslash(target) + L")"; }

// The character after the common prefix must be a separator: "c:/mail/box" is inside "C:\Mail",
// but "C:\MailOld" is not. An empty outer path contains nothing.
bool IsSameOrInside(const std::wstring& inner, const std::wstring& outer) {
  const std::wstring a = FoldCase(inner), b = FoldCase(outer);
  if (b.empty() || a.size() < b.size() || a.compare(0, b.size(), b) != 0) return false;
  return a.size() == b.size() || a[b.size()] == L'\\';
}

// "C:\Mail\Box" gives "C:\Mail", "C:\Mail" gives "C:\" and "C:\" gives an empty result. For
// "\\srv\share\a" the root is 12 characters long and comes back whole, as "\\srv\share\". A bare
// name without a separator has no parent either.
std::wstring ParentFolder(const std::wstring& folder) {
  const std::wstring path = WithoutTrailingBackslash(folder);
  auto isSep = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  // The root: "C:\", "\\server\share\" or a leading separator.
  size_t root = 0;
  if (path.size() >= 2 && path[1] == L':') {
    root = path.size() > 2 && isSep(path[2]) ? 3 : 2;
  } else if (path.size() >= 2 && isSep(path[0]) && isSep(path[1])) {
    const size_t server = path.find_first_of(L"\\/", 2);
    const size_t share = server == std::wstring::npos ? std::wstring::npos : path.find_first_of(L"\\/", server + 1);
    root = share == std::wstring::npos ? path.size() : share + 1;
  } else if (!path.empty() && isSep(path[0])) {
    root = 1;
  }
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos || path.size() <= root || slash + 1 >= path.size()) return {};
  return slash < root ? path.substr(0, root) : path.substr(0, slash);
}

std::vector<RestoreStep> ReadRestoreSteps(CatalogueDisk& disk, const std::wstring& setFolder) {
  const std::wstring description = setFolder + kInfoFileName;
  std::vector<RestoreStep> steps;
  for (const StepKind& kind : kSteps) {
    const std::optional<std::wstring> target = disk.DescriptionValue(description, kind.key);
    // A key missing from the description makes no step at all, unlike a missing archive, which
    // makes a skipped one.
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
      // The name is set even when the file is missing, because the label of a skipped step shows
      // it.
      step.archiveName = zip;
      if (disk.FileExists(setFolder + zip)) step.archive = setFolder + zip;
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

std::optional<std::wstring> CheckRestoreSteps(std::vector<RestoreStep>& steps, RestoreDisk& disk,
                                              RestoreArchives& archives, const CatalogueMessages& messages) {
  struct Volume {
    std::uint64_t freeBytes = 0;
    std::uint64_t required = 0;
  };
  // The free space is taken from the first step on a volume, and later steps only add to the need.
  // With 600 MB free, archives of 400 and 300 MB fail at the second one (700 > 600), although each
  // would fit alone.
  std::map<std::wstring, Volume> volumes;
  for (RestoreStep& step : steps) {
    if (step.Skipped()) continue;
    // The staged copy and the previous content both lie beside the target, which takes a parent
    // folder.
    if (ParentFolder(step.target).empty())
      return Text(messages, kCannotRestore, {Text(messages, kTargetNotReplaceable, {step.Label()})});
    ArchiveSummary summary;
    try {
      summary = archives.Inspect(step.archive);
    } catch (const ArchiveError& e) {
      return Text(messages, kCannotRestore, {Text(messages, kArchiveUnreadable, {step.Label(), e.reason()})});
    }
    if (summary.unacceptableName)
      return Text(messages, kCannotRestore, {Text(messages, kArchiveBadName, {step.Label(), *summary.unacceptableName})});
    step.requiredBytes = summary.requiredBytes;
    const std::optional<VolumeSpace> space = disk.SpaceFor(step.target);
    if (!space) continue;  // a volume that cannot be asked shows a full disk while unpacking
    // Every staged copy stays until all are in place, so the steps on one volume add up.
    Volume& volume = volumes.try_emplace(space->volume, Volume{space->freeBytes, 0}).first->second;
    volume.required += summary.requiredBytes;
    if (volume.required > volume.freeBytes)
      return Text(messages, kCannotRestore,
                  {Text(messages, kNoRoom, {step.Label(), WholeMegabytes(volume.required),
                                            WholeMegabytes(volume.freeBytes)})});
  }
  return std::nullopt;
}

}  // namespace brv::catalogue
