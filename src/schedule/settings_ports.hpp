#pragma once
// What the settings window's commands need from the rest of the program, as small interfaces:
// the window, the settings file, the autostart, the folder dialog and the message boxes stay
// behind them.
#include <string>

#include "lang/messages.hpp"
#include "schedule/daily_time.hpp"

namespace brv::schedule {

// The three option boxes of the settings window.
enum class OptionBox { StandardFolder, NoStatusMessage, CloseAfterBackup };

// The options the settings window shares with the backup command; they live with the caller.
struct BackupOptions {
  std::wstring& AutoDir;    // the standard backup folder as stored, or the "choose" text
  bool& bUseStdDir;         // mirror of STD_DIR_Checked
  bool& bNoStatusMsg;       // mirror of no_msg_check
  bool& bCloseAfterBackup;  // mirror of close_tb_bck_check
};

// The keys of section INFOS that the settings window reads and writes.
class ScheduleSettingsStore {
 public:
  virtual ~ScheduleSettingsStore() = default;
  virtual bool ValueExists(const std::wstring& key) = 0;
  virtual std::wstring ReadString(const std::wstring& key, const std::wstring& fallback) = 0;
  virtual void WriteString(const std::wstring& key, const std::wstring& value) = 0;
  virtual void WriteBool(const std::wstring& key, bool value) = 0;
};

class SettingsWindowControls {
 public:
  virtual ~SettingsWindowControls() = default;
  virtual void SetAutoButtonCaption(const std::wstring& caption) = 0;
  virtual bool BoxChecked(OptionBox box) const = 0;
  // Setting a tick that changes runs the box's click handler, as a click would.
  virtual void SetBoxChecked(OptionBox box, bool checked) = 0;
  // The standard folder label's caption and tooltip.
  virtual void ShowStandardFolder(const std::wstring& folder) = 0;
  // Shortens the folder labels' texts with an ellipsis to the labels' width.
  virtual void FitFolderLabels() = 0;
  virtual DailyTime PickerTime() const = 0;
};

// The automatic backup's switch: the autostart shortcut (its record) with the log-on task,
// the daily timer and the notification-area icon.
class AutomaticBackupSwitch {
 public:
  virtual ~AutomaticBackupSwitch() = default;
  // Whether the autostart shortcut exists.
  virtual bool IsOn() = 0;
  // Writes the shortcut and registers the log-on task, then starts the daily timer and shows
  // the icon.
  virtual void TurnOn() = 0;
  // Removes the shortcut and the task, stops the daily timer and hides the icon.
  virtual void TurnOff() = 0;
};

// The main window's shared folder browser.
class FolderChooser {
 public:
  virtual ~FolderChooser() = default;
  virtual void SetFolder(const std::wstring& folder) = 0;
  virtual std::wstring Folder() const = 0;
  // Shows the browser; true when the user confirmed a folder.
  virtual bool Execute() = 0;
};

class ScheduleSystem {
 public:
  virtual ~ScheduleSystem() = default;
  virtual bool FolderExists(const std::wstring& path) = 0;
  // A backup or restore is running: the settings commands wait for its end.
  virtual bool OperationRunning() = 0;
  // The local wall-clock time.
  virtual WallClockTime Now() = 0;
};

}  // namespace brv::schedule
