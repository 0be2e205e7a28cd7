// The "Registry sichern" menu of the main window: the registry subsystem's two exports with
// the main window's save dialog and message boxes.
#include <optional>
#include <string>

#include "app/win/file_dialogs.hpp"
#include "app/win/tb_form.hpp"
#include "backup/backup_messages.hpp"
#include "registry/win/registry_exports.hpp"
#include "ui/message_boxes.hpp"

namespace brv {

namespace {

class WindowExportDialogs : public registry::ExportDialogs {
 public:
  WindowExportDialogs(HWND owner, lang::Tlang_system& lang) : owner_(owner), lang_(lang) {}

  std::optional<std::wstring> AskTargetFile(const std::wstring& proposedName) override {
    return ExecuteRegSaveDialog(owner_, proposedName);
  }
  void ShowNotInstalled() override { ShowNotice(owner_, lang_.Text(backup::Msg(L"MSG_32"))); }
  void ShowResult(const std::wstring& text) override { ShowOkConfirmation(owner_, text); }

 private:
  HWND owner_;
  lang::Tlang_system& lang_;
};

}  // namespace

void Ttb_form::RegBckButtonClick() {}  // the button only opens its menu

void Ttb_form::RegBckClick() {
  WindowExportDialogs dialogs(main_.hwnd(), lang_system_);
  registry::ExportWholeBranch(dialogs);
}

void Ttb_form::KeyBckClick() {
  WindowExportDialogs dialogs(main_.hwnd(), lang_system_);
  registry::ExportRegistrationOnly(dialogs);
}

}  // namespace brv
