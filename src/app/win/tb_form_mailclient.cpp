// The manual choice of the three backup sources from their path labels: the dialogs of the
// main window put behind the mail client subsystem's choice and its retries.
#include <optional>
#include <string>

#include "app/win/dir_dialog.hpp"
#include "app/win/file_dialogs.hpp"
#include "app/win/tb_form.hpp"
#include "mailclient/source_choice.hpp"
#include "ui/message_boxes.hpp"
#include "win/system.hpp"

namespace brv {

namespace {

// Section of the settings file that LoadSettings also reads Variable_dir from.
constexpr wchar_t kInfos[] = L"INFOS";

class WindowSourceDialogs : public mailclient::SourceDialogs {
 public:
  WindowSourceDialogs(HWND owner, TDirDialog& dirDialog) : owner_(owner), dirDialog_(dirDialog) {}

  std::optional<std::wstring> OpenProgramFile() override { return ExecuteProgramFileDialog(owner_); }

  // Without a start folder the shared dialog opens as the last command left it. A cancelled dialog
  // gives nullopt rather than the folder it was showing.
  std::optional<std::wstring> ChooseFolder(const std::optional<std::wstring>& startFolder) override {
    if (startFolder) dirDialog_.SetFolder(*startFolder);
    if (!dirDialog_.Execute()) return std::nullopt;
    return dirDialog_.Folder();
  }

 private:
  HWND owner_;
  TDirDialog& dirDialog_;
};

}  // namespace

void Ttb_form::ProgramDir_labelClick() {
  WindowSourceDialogs dialogs(main_.hwnd(), Dir_Dialog);
  MessageBoxes boxes(lang_system_, main_);
  if (const auto folder = mailclient::ChooseProgramFolder(dialogs, boxes)) {
    state_.ClientProgDir = *folder;
    SetFolderLabel(L"ProgramDir_label", *folder);
  }
  Size_label();
}

void Ttb_form::WorkingDirectory_LabelClick() {
  WindowSourceDialogs dialogs(main_.hwnd(), Dir_Dialog);
  MessageBoxes boxes(lang_system_, main_);
  if (const auto folder = mailclient::ChooseMailFolder(dialogs, boxes, win::FileExists)) {
    state_.ClientMailDir = *folder;
    SetFolderLabel(L"WorkingDirectory_Label", *folder);
  }
  Size_label();
}

void Ttb_form::variable_dir_labelClick() {
  WindowSourceDialogs dialogs(main_.hwnd(), Dir_Dialog);
  MessageBoxes boxes(lang_system_, main_);
  const auto folder =
      mailclient::ChooseVariableFolder(dialogs, boxes, main_.Caption(L"variable_dir_label"), win::FolderExists);
  if (folder) {
    SetFolderLabel(L"variable_dir_label", *folder);
    state_.VariableDir = *folder;
    state_.SettingsIni->WriteString(kInfos, L"Variable_dir", *folder);
    main_.SetChecked(L"variable_check", true);
    CheckVariableDirOverlap();
  }
  Size_label();
}

}  // namespace brv
