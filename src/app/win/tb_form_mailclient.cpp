// The manual choice of the three backup sources from their path labels: the dialogs of the
// main window put behind the mail client subsystem's choice and its retries.
#include <optional>
#include <string>

#include "app/win/dir_dialog.hpp"
#include "app/win/file_dialogs.hpp"
#include "app/win/tb_form.hpp"
#include "common/settings_keys.hpp"
#include "mailclient/source_choice.hpp"
#include "ui/message_boxes.hpp"
#include "win/system.hpp"

namespace brv {

namespace {

class WindowSourceDialogs : public mailclient::SourceDialogs {
 public:
  explicit WindowSourceDialogs(HWND owner) : owner_(owner) {}

  std::optional<std::wstring> OpenProgramFile() override { return ExecuteProgramFileDialog(owner_); }

 private:
  HWND owner_;
};

}  // namespace

void Ttb_form::ProgramDir_labelClick() {
  WindowSourceDialogs dialogs(main_.hwnd());
  MessageBoxes boxes(lang_system_, main_);
  if (const auto folder = mailclient::ChooseProgramFolder(dialogs, boxes)) {
    state_.ClientProgDir = *folder;
    SetFolderLabel(L"ProgramDir_label", *folder);
  }
  Size_label();
}

void Ttb_form::WorkingDirectory_LabelClick() {
  MessageBoxes boxes(lang_system_, main_);
  if (const auto folder = mailclient::ChooseMailFolder(Dir_Dialog, boxes, win::FileExists)) {
    state_.ClientMailDir = *folder;
    SetFolderLabel(L"WorkingDirectory_Label", *folder);
  }
  Size_label();
}

void Ttb_form::variable_dir_labelClick() {
  MessageBoxes boxes(lang_system_, main_);
  const auto folder =
      mailclient::ChooseVariableFolder(Dir_Dialog, boxes, main_.Caption(L"variable_dir_label"), win::FolderExists);
  if (folder) {
    SetFolderLabel(L"variable_dir_label", *folder);
    state_.VariableDir = *folder;
    state_.SettingsIni->WriteString(kSettingsSection, kVariableDirKey, *folder);
    main_.SetChecked(L"variable_check", true);
    CheckVariableDirOverlap();
  }
  Size_label();
}

}  // namespace brv
