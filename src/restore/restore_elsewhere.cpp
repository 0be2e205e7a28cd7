/*
 * Redirects a restore into an empty folder the user picks: the steps get subfolders there, and the
 * registry export is written as a file instead of being imported.
 */
#include "restore/restore_elsewhere.hpp"

#include "restore/restore_command.hpp"

namespace brv::catalogue {

namespace {

}  // namespace

std::wstring PartFolderName(RestorePart part) {
  switch (part) {
    case RestorePart::Mail:
      return L"Mail";
    case RestorePart::Program:
      return L"Program";
    case RestorePart::User:
      return L"User";
    case RestorePart::Registry:
      break;
  }
  return L"Registry";
}

std::optional<std::wstring> ChooseEmptyFolder(FolderChooser& chooser, RestoreDisk& disk, lang::Messages& messages) {
  chooser.SetStatusLine(Text(messages, kChooseEmptyFolder));
  // Ends only with a cancel or an acceptable folder; a rejected one becomes the chooser's folder
  // for the next try.
  for (;;) {
    const std::optional<FolderChooser::Choice> choice = chooser.Choose();
    if (!choice) return std::nullopt;
    const std::wstring folder = WithoutTrailingBackslash(choice->folder);
    // A link would send the parts somewhere the user did not choose.
    if (disk.FolderExists(folder) && !disk.IsLink(folder) && disk.List(WithTrailingBackslash(folder)).empty())
      return folder;
    messages.Show(Text(messages, kFolderNotEmpty, {folder}));
    chooser.SetFolder(folder);
  }
}

void PointStepsInto(std::vector<RestoreStep>& steps, const std::wstring& folder) {
  for (RestoreStep& step : steps) {
    // With D:\Out, the mail step goes to D:\Out\Mail. The mail step must still be whole here:
    // steps split from it earlier would all get this one target.
    step.target = WithTrailingBackslash(folder) + PartFolderName(PartOfStepKey(step.key));
    step.replacesFolder = true;
  }
}

std::wstring CopyRegistryExport(RestoreDisk& disk, const std::wstring& folder, const std::string& bytes,
                                const lang::Messages& messages) {
  const std::wstring target = WithTrailingBackslash(folder) + kRegistryExportFile;
  const std::wstring staging = target + L".brv-restore";
  const std::wstring staged = WithTrailingBackslash(staging) + kRegistryExportFile;
  bool copied = false;
  // Cleanup stays inside this branch, so a staging folder that this call did not create is not
  // deleted.
  if (disk.CreateFreshFolder(staging)) {
    copied = disk.WriteFileInFreshFolder(staged, bytes) && disk.Rename(staged, target) &&
             disk.TakeAccessOfPlace(target, L"");
    // A file still staged means the rename did not happen, so the folder goes with its content;
    // otherwise only an empty folder is removed.
    if (disk.FileExists(staged)) disk.DeleteFolder(staging);
    else disk.RemoveEmptyFolder(staging);
  }
  return copied ? std::wstring() : Text(messages, kRegistryNotCopied, {folder});
}

}  // namespace brv::catalogue
