/*
 * Runs the dialogs for picking a backup source, repeating each until the choice passes its check
 * or the user cancels. Cancelling returns nullopt, so a caller can tell it from a chosen folder.
 */
#include "mailclient/source_choice.hpp"

#include "mailclient/path_helpers.hpp"

namespace brv::mailclient {

std::optional<std::wstring> ChooseProgramFolder(SourceDialogs& dialogs) {
  for (;;) {
    const auto file = dialogs.OpenProgramFile();
    if (!file) return std::nullopt;
    // The file name alone is checked; the folder returned is cut from the same path.
    if (IsMailClientProgramFile(FileNameOf(*file))) return FolderOf(*file);
    dialogs.ShowMessage(kMsgWrongProgramFile);
  }
}

std::optional<std::wstring> ChooseMailFolder(SourceDialogs& dialogs, const FileExistsCheck& fileExists) {
  for (;;) {
    const auto folder = dialogs.ChooseFolder(std::nullopt);
    if (!folder) return std::nullopt;
    // The check runs on the folder as chosen, and the backslash is added just to the result.
    if (HasMailMarkerFile(*folder, fileExists)) return CheckPfadEnd(*folder);
    dialogs.ShowMessage(kMsgNoMailMarkers);
  }
}

std::optional<std::wstring> ChooseVariableFolder(SourceDialogs& dialogs, const std::wstring& currentCaption,
                                                 const FileExistsCheck& folderExists) {
  for (;;) {
    dialogs.ShowMessage(kMsgReleaseFolder);
    // A shortened caption names no folder; the dialog then starts where it was last.
    std::optional<std::wstring> start;
    // The caption is tested again on every pass, since the folder may have come or gone while a
    // dialog was open.
    if (!currentCaption.empty() && folderExists(currentCaption)) start = currentCaption;
    const auto folder = dialogs.ChooseFolder(start);
    if (!folder) return std::nullopt;
    // A folder that fails this check has no message of its own; the loop starts over with the
    // release notice.
    if (folderExists(*folder)) return CheckPfadEnd(*folder);
  }
}

}  // namespace brv::mailclient
