#pragma once
// The sections and keys of the settings file brv_settings.dat, in one place. Every part of the
// program that reads or writes a setting names it from here.
#include "common/set_layout.hpp"

namespace brv {

// The settings file, in the program's own folder.
inline constexpr wchar_t kSettingsFileName[] = L"brv_settings.dat";

// The settings, and what the program remembers between runs.
inline constexpr wchar_t kSettingsSection[] = L"INFOS";

// The language of the user interface: 0 German, 1 English.
inline constexpr wchar_t kLanguageKey[] = L"lang";
// The daily backup's time of day, and from when the daily schedule counts.
inline constexpr wchar_t kAutoTimeKey[] = L"Auto_Time";
inline constexpr wchar_t kLastAutoRunKey[] = L"Last_Auto_Run";
inline constexpr wchar_t kScheduleFromKey[] = L"Auto_Schedule_From";
// The standard backup folder and the settings window's three option boxes.
inline constexpr wchar_t kAutoDirKey[] = L"Auto_dir";
inline constexpr wchar_t kStdDirKey[] = L"STD_DIR_Checked";
inline constexpr wchar_t kNoMsgKey[] = L"no_msg_check";
inline constexpr wchar_t kCloseAfterKey[] = L"close_tb_bck_check";
// The three backup sources' ticks and the user-defined folder.
inline constexpr wchar_t kWorkingDirectoryCheckKey[] = L"WorkingDirectory_Check";
inline constexpr wchar_t kProgramDirCheckKey[] = L"ProgramDir_check";
inline constexpr wchar_t kVariableCheckKey[] = L"variable_check";
inline constexpr wchar_t kVariableDirKey[] = L"Variable_dir";
// "0" makes every backup compress all files afresh.
inline constexpr wchar_t kReuseKey[] = L"reuse_check";
// The page that the donation link opens.
inline constexpr wchar_t kDonateUrlKey[] = L"Donate_URL";
// An unattended run's failure, kept until someone has seen it.
inline constexpr wchar_t kAlertStartKey[] = L"Alert_Start";
inline constexpr wchar_t kAlertOutcomeKey[] = L"Alert_Outcome";
inline constexpr wchar_t kAlertReasonKey[] = L"Alert_Reason";
// The retention rule.
inline constexpr wchar_t kKeepModeKey[] = L"Keep_Mode";
inline constexpr wchar_t kKeepLastKey[] = L"Keep_Last";
inline constexpr wchar_t kKeepDaysKey[] = L"Keep_Days";
inline constexpr wchar_t kKeepWeeksKey[] = L"Keep_Weeks";
inline constexpr wchar_t kKeepMonthsKey[] = L"Keep_Months";

// The catalogue of sets is kCatalogueSection (set name = set folder). Beside it, by set name:
// the sets the retention rule keeps, and the sets whose last check found them sound.
inline constexpr wchar_t kKeepSection[] = L"BCK_KEEP";
inline constexpr wchar_t kCheckMarksSection[] = L"BCK_CHECK";

}  // namespace brv
