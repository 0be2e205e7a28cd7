/*
 * Each function loops over dialog, check and message until a choice passes or the user cancels.
 * Cancelling is the one way out without a folder, and it is reported as nullopt. The dialogs, the
 * message boxes and the file system checks are all supplied by the caller.
 */
#include "mailclient/source_choice.hpp"

#include "mailclient/path_helpers.hpp"

namespace brv::mailclient {

std::optional<std::wstring> ChooseProgramFolder(SourceDialogs& dialogs, lang::Messages& messages) {
  for (;;) {
    const auto file = dialogs.OpenProgramFile();
    if (!file) return std::nullopt;
    // Only the name is tested here; that the file exists is left to the dialog.
    if (IsMailClientProgramFile(FileNameOf(*file))) return FolderOf(*file);
    messages.Show(messages.Text(kMsgWrongProgramFile));
  }
}

std::optional<std::wstring> ChooseMailFolder(SourceDialogs& dialogs, lang::Messages& messages,
                                             const FileExistsCheck& fileExists) {
  for (;;) {
    const auto folder = dialogs.ChooseFolder(std::nullopt);
    if (!folder) return std::nullopt;
    if (HasMailMarkerFile(*folder, fileExists)) return CheckPfadEnd(*folder);
    messages.Show(messages.Text(kMsgNoMailMarkers));
  }
}

std::optional<std::wstring> ChooseVariableFolder(SourceDialogs& dialogs, lang::Messages& messages,
                                                 const std::wstring& currentCaption,
                                                 const FileExistsCheck& folderExists) {
  for (;;) {
    // Stands inside the loop, so the notice appears again before every new attempt.
    messages.Show(messages.Text(kMsgReleaseFolder));
    // A shortened caption names no folder; the dialog then starts where it was last.
    std::optional<std::wstring> start;
    if (!currentCaption.empty() && folderExists(currentCaption)) start = currentCaption;
    const auto folder = dialogs.ChooseFolder(start);
    if (!folder) return std::nullopt;
    // A folder that does not exist gets no message of its own; the next round simply starts over.
    if (folderExists(*folder)) return CheckPfadEnd(*folder);
  }
}

}  // namespace brv::mailclient
