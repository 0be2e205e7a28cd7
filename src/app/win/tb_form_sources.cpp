// The three source rows of the main window: discovery into the labels and the tick handlers.
#include "app/win/tb_form.hpp"
#include "app/app_messages.hpp"
#include "mailclient/path_helpers.hpp"
#include "mailclient/win/installed_client.hpp"

namespace brv {

namespace {

constexpr wchar_t kInfos[] = L"INFOS";

}  // namespace

// Sets the full text twice on purpose: Size_label shortens the caption to fit 300 pixels, and the
// hint keeps the complete path.
void Ttb_form::SetFolderLabel(const wchar_t* label, const std::wstring& text) {
  main_.SetCaption(label, text);
  main_.SetHint(label, text);
}

void Ttb_form::DiscoverMailClient() {
  const mailclient::DiscoveredFolders found = mailclient::DiscoverInstalledMailClient();
  if (found.programDir) {
    state_.ClientProgDir = *found.programDir;
    SetFolderLabel(L"ProgramDir_label", *found.programDir);
  } else {
    state_.ClientProgDir = kFolderNotFound;
    SetFolderLabel(L"ProgramDir_label", lang_system_.Text(Msg(L"MSG_17")));
  }
  if (found.mailDir) {
    state_.ClientMailDir = *found.mailDir;
    SetFolderLabel(L"WorkingDirectory_Label", *found.mailDir);
  } else {
    state_.ClientMailDir = kFolderNotFound;
    SetFolderLabel(L"WorkingDirectory_Label", lang_system_.Text(Msg(L"MSG_18")));
  }
}

void Ttb_form::CheckVariableDirOverlap() {
  // Both folders are backed up even when one holds the other; the test decides nothing yet.
  if (main_.Checked(L"ProgramDir_check") && main_.Checked(L"variable_check")) {
    (void)mailclient::PathsOverlap(state_.ClientProgDir, state_.VariableDir);
  }
}

// Stored at the click, not at closing, so the tick survives any kind of exit. LoadSettings assumes
// a tick when the key is missing.
void Ttb_form::ProgramDir_checkClick() {
  state_.SettingsIni->WriteBool(kInfos, L"ProgramDir_check", main_.Checked(L"ProgramDir_check"));
  CheckVariableDirOverlap();
}

void Ttb_form::WorkingDirectory_CheckClick() {
  state_.SettingsIni->WriteBool(kInfos, L"WorkingDirectory_Check", main_.Checked(L"WorkingDirectory_Check"));
}

// Here a missing key means unticked, unlike the other two sources.
void Ttb_form::variable_checkClick() {
  state_.SettingsIni->WriteBool(kInfos, L"variable_check", main_.Checked(L"variable_check"));
  CheckVariableDirOverlap();
}

}  // namespace brv
