#pragma once
// The settings window's commands: the automatic backup's switch, the standard backup folder,
// the daily time and the three options. Every change is written to the settings file at once.
#include "schedule/settings_ports.hpp"

namespace brv::schedule {

inline constexpr wchar_t kAutoTimeKey[] = L"Auto_Time";
inline constexpr wchar_t kAutoDirKey[] = L"Auto_dir";
inline constexpr wchar_t kStdDirKey[] = L"STD_DIR_Checked";
inline constexpr wchar_t kNoMsgKey[] = L"no_msg_check";
inline constexpr wchar_t kCloseAfterKey[] = L"close_tb_bck_check";

// "hh:nn:ss", two digits each, 24-hour clock.
std::wstring FormatDailyTime(const DailyTime& time);

struct SettingsServices {
  BackupOptions options;
  ScheduleSettingsStore& settings;
  SettingsWindowControls& controls;
  AutomaticBackupSwitch& automatic;
  FolderChooser& folderDialog;
  lang::Messages& messages;
  ScheduleSystem& system;
};

class SettingsCommands {
 public:
  explicit SettingsCommands(SettingsServices services) : s_(services) {}

  // Each opening of the panel: the button's caption, the boxes and the standard folder.
  void FormShow();
  void auto_buttonClick();
  void autoDir_labelClick();
  void auto_bck_timeChange();
  void std_dir_checkedClick() { OptionClicked(OptionBox::StandardFolder); }
  void no_msg_checkClick() { OptionClicked(OptionBox::NoStatusMessage); }
  void close_tb_bck_checkClick() { OptionClicked(OptionBox::CloseAfterBackup); }

 private:
  void OptionClicked(OptionBox box);
  void CountScheduleFromNow();
  bool& Flag(OptionBox box);
  // The caption of the switch for its present state.
  std::wstring AutoButtonCaption(bool on) const;

  SettingsServices s_;
};

}  // namespace brv::schedule
