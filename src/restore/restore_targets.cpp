/*
 * Refuses restore targets that overlap folders a restore must leave alone. CheckRestoreTargets
 * goes through the steps in order and asks RefusedTarget about each one that is not skipped; the
 * first rule that matches supplies the text kept in the step. A step that passes is then compared
 * with the steps before it.
 */
#include "restore/restore_targets.hpp"

#include "restore/restore_messages.hpp"
#include "common/path_rules.hpp"

namespace brv::catalogue {

namespace {

// `target` is `folder` or holds it.
bool SameOrAbove(const std::wstring& target, const std::wstring& folder) {
  // An empty folder is one that is not known, so it refuses nothing. With target D:\Data and
  // folder D:\Data\Tool the answer is true; with the two exchanged it is false.
  return !folder.empty() && IsSameOrInside(folder, target);
}

}  // namespace

std::optional<std::wstring> RefusedTarget(const std::wstring& target, const std::wstring& setFolder,
                                          const ProtectedFolders& folders, const lang::Messages& messages) {
  // A relative path would resolve against the working folder, which is the system folder when
  // the log-on task starts the program.
  if (IsRoot(target)) return Text(messages, kTargetRoot);
  if (!IsFullPath(target)) return Text(messages, kTargetRelative);
  if (!folders.windows.empty() && (SameOrAbove(target, folders.windows) || IsSameOrInside(target, folders.windows)))
    return Text(messages, kTargetSystem, {WithoutTrailingBackslash(folders.windows)});
  // Only the folder itself and those above it are refused, because mail normally lies further
  // inside. With the profile C:\Users\Ann, the target C:\Users is refused and C:\Users\Ann\Mail
  // passes.
  for (const std::vector<std::wstring>* list : {&folders.programFiles, &folders.profiles})
    for (const std::wstring& folder : *list)
      if (SameOrAbove(target, folder)) return Text(messages, kTargetSystem, {WithoutTrailingBackslash(folder)});
  for (const std::wstring& folder : {folders.programFolder, folders.settingsFolder})
    if (SameOrAbove(target, folder)) return Text(messages, kTargetProgram, {WithoutTrailingBackslash(folder)});
  // Checked both ways: a target above the set would carry its archives off, and one inside it
  // would put restored files among them.
  if (SameOrAbove(target, setFolder) || IsSameOrInside(target, setFolder)) return Text(messages, kTargetHoldsSet);
  return std::nullopt;
}

bool CheckRestoreTargets(std::vector<RestoreStep>& steps, const std::wstring& setFolder,
                         const ProtectedFolders& folders, const lang::Messages& messages) {
  bool allowed = true;
  for (size_t i = 0; i < steps.size(); ++i) {
    RestoreStep& step = steps[i];
    if (step.Skipped()) continue;
    std::optional<std::wstring> refusal = RefusedTarget(step.target, setFolder, folders, messages);
    // The search ends at the first match, so of three steps with one target the second and the
    // third both name the first.
    for (size_t j = 0; j < i && !refusal; ++j)
      if (!steps[j].Skipped() && ComparablePath(steps[j].target) == ComparablePath(step.target))
        refusal = Text(messages, kTargetTwice, {steps[j].archiveName});
    // The loop goes on after a refusal, so one pass gives every refused step its own reason.
    if (refusal) {
      step.refusal = *refusal;
      allowed = false;
    }
  }
  return allowed;
}

}  // namespace brv::catalogue
