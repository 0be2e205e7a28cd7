#include "schedule/schedule_messages.hpp"
#include "schedule/settings_commands.hpp"

#include <cstdio>

namespace brv::schedule {

namespace {

const wchar_t* KeyOf(OptionBox box) {
  switch (box) {
    case OptionBox::StandardFolder: return kStdDirKey;
    case OptionBox::NoStatusMessage: return kNoMsgKey;
    case OptionBox::CloseAfterBackup: return kCloseAfterKey;
  }
  return kStdDirKey;
}

std::wstring WithTrailingBackslash(std::wstring folder) {
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  return folder;
}

}  // namespace

std::wstring FormatDailyTime(const DailyTime& time) {
  wchar_t text[16];
  std::swprintf(text, 16, L"%02d:%02d:%02d", time.hour, time.minute, time.second);
  return text;
}

std::wstring SettingsCommands::AutoButtonCaption(bool on) const {
  return on ? s_.messages.Text(Msg(L"MSG_19")) : s_.messages.Text(Msg(L"MSG_20"));
}

bool& SettingsCommands::Flag(OptionBox box) {
  switch (box) {
    case OptionBox::StandardFolder: return s_.options.bUseStdDir;
    case OptionBox::NoStatusMessage: return s_.options.bNoStatusMsg;
    case OptionBox::CloseAfterBackup: return s_.options.bCloseAfterBackup;
  }
  return s_.options.bUseStdDir;
}

void SettingsCommands::FormShow() {
  s_.controls.SetAutoButtonCaption(AutoButtonCaption(s_.automatic.IsOn()));
  for (OptionBox box : {OptionBox::StandardFolder, OptionBox::NoStatusMessage, OptionBox::CloseAfterBackup}) {
    s_.controls.SetBoxChecked(box, Flag(box));
  }
  if (s_.settings.ValueExists(kAutoDirKey)) {
    const std::wstring folder = s_.settings.ReadString(kAutoDirKey, L"");
    if (s_.system.FolderExists(folder)) {
      s_.controls.ShowStandardFolder(folder);
      s_.options.AutoDir = folder;
    }
  }
  s_.controls.FitFolderLabels();
}

void SettingsCommands::auto_buttonClick() {
  // A running backup or restore reads the switch's state; it changes only between operations.
  if (s_.system.OperationRunning()) return;
  if (!s_.system.FolderExists(s_.options.AutoDir)) {
    s_.messages.Show(s_.messages.Text(Msg(L"MSG_13")));
    return;
  }
  if (s_.automatic.IsOn()) {
    s_.automatic.TurnOff();
  } else {
    s_.automatic.TurnOn();
    // Switching on is no missed day: the first run due is the set time's next occurrence.
    if (s_.automatic.IsOn()) CountScheduleFromNow();
  }
  // The caption follows what is on disk, so a shortcut that could not be written shows "off".
  s_.controls.SetAutoButtonCaption(AutoButtonCaption(s_.automatic.IsOn()));
}

void SettingsCommands::autoDir_labelClick() {
  if (s_.system.OperationRunning()) return;
  // A chosen folder that does not exist brings the notice and the dialog back, until the user
  // picks an existing folder or cancels.
  for (;;) {
    s_.messages.Show(s_.messages.Text(Msg(L"MSG_14")));
    if (s_.system.FolderExists(s_.options.AutoDir)) s_.folderDialog.SetFolder(s_.options.AutoDir);
    if (!s_.folderDialog.Execute()) break;
    const std::wstring chosen = s_.folderDialog.Folder();
    if (!s_.system.FolderExists(chosen)) continue;
    const std::wstring folder = WithTrailingBackslash(chosen);
    s_.controls.ShowStandardFolder(folder);
    s_.options.AutoDir = folder;
    s_.settings.WriteString(kAutoDirKey, folder);
    break;
  }
  // The label keeps the width the texts are shortened to: sized by its number of characters it
  // would cut off the end of a short path.
  s_.controls.FitFolderLabels();
}

void SettingsCommands::auto_bck_timeChange() {
  s_.settings.WriteString(kAutoTimeKey, FormatDailyTime(s_.controls.PickerTime()));
  // Stepping through a time already past today starts no run: the new time counts from now.
  CountScheduleFromNow();
}

void SettingsCommands::CountScheduleFromNow() {
  s_.settings.WriteString(kScheduleFromKey, FormatLastAutoRun(s_.system.Now()));
}

void SettingsCommands::OptionClicked(OptionBox box) {
  bool& flag = Flag(box);
  const bool checked = s_.controls.BoxChecked(box);
  if (s_.system.OperationRunning()) {
    // The running backup reads these flags: the tick goes back to what it reads.
    if (checked != flag) s_.controls.SetBoxChecked(box, flag);
    return;
  }
  s_.settings.WriteBool(KeyOf(box), checked);
  flag = checked;
}

}  // namespace brv::schedule
