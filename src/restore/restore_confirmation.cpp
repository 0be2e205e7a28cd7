/*
 * Words what a restore is about to do, so that the user confirms the same steps the restore will
 * run. Each step's line is settled by the first condition that fits it, and the results are joined
 * as bullets under the head line, with the registry last. Everything comes in as arguments and no
 * state is kept, so the listing can be rebuilt for any choice.
 */
#include "restore/restore_confirmation.hpp"

#include <algorithm>

#include "restore/check_messages.hpp"
#include "restore/mail_folders.hpp"
#include "restore/restore_command.hpp"
#include "restore/restore_here.hpp"
#include "restore/restore_messages.hpp"

namespace brv::catalogue {

namespace {

bool Has(const std::vector<RestorePart>& parts, RestorePart part) {
  return std::find(parts.begin(), parts.end(), part) != parts.end();
}

std::wstring StepLine(const RestoreStep& step, const PartsChoice& choice, const std::wstring& into,
                      const lang::Messages& messages) {
  const std::wstring target = WithoutTrailingBackslash(step.target);
  const RestorePart part = PartOfStepKey(step.key);
  // Skipped and refused steps are reported before the choice is looked at, so a refused target
  // shows even when its part is not ticked.
  if (step.Skipped()) return Text(messages, kStepSkipped, {step.Label()});
  if (!step.refusal.empty()) return Text(messages, kConfirmRefused, {step.Label(), step.refusal});
  // A part left out is "kept" only when restoring in place. Elsewhere it gets an empty string,
  // which makes the caller drop the bullet.
  if (!Has(choice.parts, part)) return into.empty() ? Text(messages, kConfirmKept, {target}) : std::wstring();
  // The same folders the restore will replace: one inside another goes with it.
  const std::vector<std::wstring> picks =
      part == RestorePart::Mail ? NormalizedFolderPicks(choice.mailFolders) : std::vector<std::wstring>{};
  if (!picks.empty()) {
    const std::wstring named = NamedFolders(picks, messages);
    return into.empty() ? Text(messages, kConfirmFolders, {target, step.archiveName, named})
                        : Text(messages, kConfirmIntoFolders, {step.archiveName, target, named});
  }
  if (!into.empty()) return Text(messages, kConfirmInto, {step.archiveName, target});
  // Tested before replace or merge, so a step with a recorded folder shows where it moves from and
  // to.
  if (!step.recorded.empty()) return Text(messages, kConfirmHere, {step.archiveName, FromTo(step.recorded, target)});
  return step.replacesFolder ? Text(messages, kConfirmReplace, {target, step.archiveName})
                             : Text(messages, kConfirmMerge, {step.archiveName, target});
}

}  // namespace

std::wstring NamedFolders(const std::vector<std::wstring>& folders, const lang::Messages& messages) {
  std::wstring names;
  // One name gives way to the remainder: with a limit of 5, five folders are all named, while six
  // give four names and a remainder of 2. The remainder is therefore never 1.
  const size_t named = folders.size() > kNamedFolders ? kNamedFolders - 1 : folders.size();
  for (size_t i = 0; i < named; ++i) names += (i ? L", " : L"") + folders[i];
  if (folders.size() > named) names += L" " + Text(messages, kCheckMoreMembers, {std::to_wstring(folders.size() - named)});
  return names;
}

std::wstring ConfirmationListing(const RestoreOutline& outline, const PartsChoice& choice, const std::wstring& into,
                                 const lang::Messages& messages) {
  std::wstring text = Text(messages, kConfirmHead, {WithoutTrailingBackslash(outline.setFolder)});
  for (const RestoreStep& step : outline.steps) {
    const std::wstring line = StepLine(step, choice, into, messages);
    if (!line.empty()) text += L"\r\n\u2022 " + line;
  }
  std::wstring registry;
  // Tested first because without an importable file the problem must be shown whether or not the
  // registry is ticked.
  if (outline.registryFile.empty())
    registry = outline.registryProblem;
  else if (!Has(choice.parts, RestorePart::Registry))
    registry = Text(messages, kConfirmRegistryKept);
  else if (!into.empty())
    registry = Text(messages, kConfirmRegistryCopy, {outline.registryFile, WithTrailingBackslash(into) + kRegistryExportFile});
  else
    registry = Text(messages, kConfirmRegistryAsk, {outline.registryFile});
  text += L"\r\n\u2022 " + registry;
  if (!into.empty()) text += L"\r\n\u2022 " + Text(messages, kConfirmIntoUntouched);
  return text;
}

}  // namespace brv::catalogue
