#include "mailclient/source_choice.hpp"

#include "mailclient/path_helpers.hpp"

namespace brv::mailclient {

std::optional<std::wstring> ChooseProgramFolder(SourceDialogs& dialogs, lang::Messages& messages) {
  for (;;) {
    const auto file = dialogs.OpenProgramFile();
    if (!file) return std::nullopt;
    if (IsMailClientProgramFile(FileNameOf(*file))) return FolderOf(*file);
    messages.Show(messages.Text(kMsgWrongProgramFile));
  }
}

std::optional<std::wstring> ChooseMailFolder(FolderPicker& picker, lang::Messages& messages,
                                             const FileExistsCheck& fileExists) {
  for (;;) {
    const auto choice = picker.Choose();
    if (!choice) return std::nullopt;
    if (HasMailMarkerFile(choice->folder, fileExists)) return CheckPfadEnd(choice->folder);
    messages.Show(messages.Text(kMsgNoMailMarkers));
  }
}

std::optional<std::wstring> ChooseVariableFolder(FolderPicker& picker, lang::Messages& messages,
                                                 const std::wstring& currentCaption,
                                                 const FileExistsCheck& folderExists) {
  for (;;) {
    messages.Show(messages.Text(kMsgReleaseFolder));
    // A shortened caption names no folder; the dialog then starts where it was last.
    if (!currentCaption.empty() && folderExists(currentCaption)) picker.SetFolder(currentCaption);
    const auto choice = picker.Choose();
    if (!choice) return std::nullopt;
    if (folderExists(choice->folder)) return CheckPfadEnd(choice->folder);
  }
}

}  // namespace brv::mailclient
