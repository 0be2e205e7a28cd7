/*
 * Drives the handlers of the settings window and checks what reaches the settings file, the option
 * variables, the autostart and the dialogs. One FakeSettingsWindow stands behind all the
 * interfaces, so effects can be read from its fields after a handler has run. It also calls back
 * into the commands: a tick set by code runs the click handler, just as a user's click does. The
 * fixture owns the option variables, the fake and the commands, and links the fake to the commands
 * before a test starts.
 */
#include "schedule/settings_commands.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <vector>

#include "common/codepage.hpp"

namespace brv::schedule {
namespace {

// The settings window, its settings file, the autostart and the dialogs, all in memory.
class FakeSettingsWindow : public ScheduleSettingsStore,
                           public SettingsWindowControls,
                           public AutomaticBackupSwitch,
                           public FolderChooser,
                           public lang::Messages,
                           public ScheduleSystem {
 public:
  // ScheduleSettingsStore
  bool ValueExists(const std::wstring& key) override { return keys.count(key) > 0; }
  std::wstring ReadString(const std::wstring& key, const std::wstring& fallback) override {
    // Looks before indexing, because operator[] would add an empty entry and the tests tell an
    // absent key from a stored one.
    return keys.count(key) ? keys[key] : fallback;
  }
  void WriteString(const std::wstring& key, const std::wstring& value) override { keys[key] = value; }
  void WriteBool(const std::wstring& key, bool value) override { keys[key] = value ? L"1" : L"0"; }

  // SettingsWindowControls
  void SetAutoButtonCaption(const std::wstring& text) override { caption = text; }
  bool BoxChecked(OptionBox box) const override { return ticks.count(box) > 0; }
  void SetBoxChecked(OptionBox box, bool checked) override {
    // An unchanged tick raises no click. This also ends the chain when a handler sets the box to
    // the state it already has.
    if (BoxChecked(box) == checked) return;
    if (checked) {
      ticks.insert(box);
    } else {
      ticks.erase(box);
    }
    // The tick has already changed, so only the handler runs. A handler that puts a tick back is
    // therefore entered a second time from within itself. Before the fixture has set the pointer
    // there is no handler to run.
    if (commands) Click(box, false);
  }
  void ShowStandardFolder(const std::wstring& folder) override { folderLabel = folder; }
  void FitFolderLabels() override { ++fits; }
  DailyTime PickerTime() const override { return picker; }

  // AutomaticBackupSwitch
  bool IsOn() override { return shortcut; }
  void TurnOn() override {
    // With shortcutWritable false the call fails silently: IsOn stays false although the timer is
    // set, so a caller has to ask IsOn again to learn the outcome.
    shortcut = shortcutWritable;
    timerOn = true;
  }
  void TurnOff() override {
    shortcut = false;
    timerOn = false;
  }

  // FolderChooser
  void SetFolder(const std::wstring& folder) override { dialogFolder = folder; }
  std::wstring Folder() const override { return dialogFolder; }
  // dialogFolder is both the folder the dialog opens with and its result. It is recorded first, so
  // cancelled rounds show up in presets too, and Cancel leaves it unchanged.
  bool Execute() override {
    presets.push_back(dialogFolder);
    // Running out of answers counts as Cancel, which ends a loop that keeps asking.
    if (answers.empty()) return false;
    std::optional<std::wstring> answer = answers.front();
    answers.pop_front();
    if (!answer) return false;
    dialogFolder = *answer;
    return true;
  }

  // lang::Messages
  std::wstring Text(const lang::Message& message) const override {
    const std::wstring id = message.id, builtIn = message.german;
    // Only the two button captions are fixed here. Other messages give their German text, which
    // kMsg13 and kMsg14 are compared with.
    return id == L"MSG_19" ? L"Autobackup deaktivieren" : id == L"MSG_20" ? L"Autobackup aktivieren" : builtIn;
  }
  void Show(const std::wstring& text) override { boxes.push_back(text); }
  bool Ask(const std::wstring& text) override {
    ADD_FAILURE() << "the settings ask nothing: " << WideToUtf8(text);
    return false;
  }

  // ScheduleSystem
  bool FolderExists(const std::wstring& path) override {
    // One trailing backslash is dropped, because the standard folder is stored with it while the
    // set holds bare paths: "D:\Backup\" is found as "D:\Backup".
    std::wstring bare = path;
    if (!bare.empty() && bare.back() == L'\\') bare.pop_back();
    return folders.count(bare) > 0;
  }
  bool OperationRunning() override { return busy; }
  WallClockTime Now() override { return now; }

  // A click on a box: the tick changes, then the handler runs.
  void Click(OptionBox box, bool toggle = true) {
    if (toggle) {
      if (BoxChecked(box)) {
        ticks.erase(box);
      } else {
        ticks.insert(box);
      }
    }
    switch (box) {
      case OptionBox::StandardFolder: commands->std_dir_checkedClick(); break;
      case OptionBox::NoStatusMessage: commands->no_msg_checkClick(); break;
      case OptionBox::CloseAfterBackup: commands->close_tb_bck_checkClick(); break;
    }
  }

  // The settings file. Tests use count to check that a key was not written, since reading with []
  // would create it.
  std::map<std::wstring, std::wstring> keys;
  std::set<OptionBox> ticks;
  std::wstring caption, folderLabel, dialogFolder = L"C:\\last dialog";
  int fits = 0;
  DailyTime picker{9, 11, 12};
  WallClockTime now{2026, 3, 10, 14, 30, 5};
  bool shortcut = false, shortcutWritable = true, timerOn = false, busy = false;
  // One entry for each time the dialog opens, taken from the front; an entry without a value is
  // Cancel.
  std::deque<std::optional<std::wstring>> answers;
  std::vector<std::wstring> presets, boxes;
  std::set<std::wstring> folders = {L"D:\\Backup", L"E:\\Other"};
  SettingsCommands* commands = nullptr;
};

const std::wstring kMsg13 = L"Kein Backup-Verzeichnis angegeben!";
const std::wstring kMsg14 = L"Bitte sicherstellen, dass das Verzeichnis jederzeit verf\u00fcgbar und beschreibbar ist!";

class SettingsWindow : public ::testing::Test {
 protected:
  // The options are handed over as the fixture's own variables, so a test can set them before a
  // handler runs and see the changes afterwards.
  SettingsWindow()
      : commands_(SettingsServices{BackupOptions{autoDir_, useStdDir_, noStatusMsg_, closeAfter_}, w_, w_, w_, w_, w_,
                                   w_}) {
    w_.commands = &commands_;
  }

  // A prompt in place of a path. No such folder exists, so it counts as no standard folder chosen.
  std::wstring autoDir_ = L"Bitte Verzeichnis w\u00e4hlen";
  bool useStdDir_ = false, noStatusMsg_ = false, closeAfter_ = false;
  FakeSettingsWindow w_;
  // Must stay the last member: it is built from the variables and the fake above, which have to
  // exist before it and outlive it.
  SettingsCommands commands_;
};

TEST_F(SettingsWindow, OpeningShowsTheSwitchTheOptionsAndAnExistingStandardFolder) {
  w_.shortcut = true;
  useStdDir_ = true;
  closeAfter_ = true;
  w_.keys[kAutoDirKey] = L"D:\\Backup\\";
  commands_.FormShow();
  EXPECT_EQ(w_.caption, L"Autobackup deaktivieren");
  EXPECT_EQ(w_.ticks, (std::set<OptionBox>{OptionBox::StandardFolder, OptionBox::CloseAfterBackup}));
  // A tick that changed wrote its value back.
  EXPECT_EQ(w_.keys[kStdDirKey], L"1");
  EXPECT_EQ(w_.keys[kCloseAfterKey], L"1");
  EXPECT_EQ(w_.keys.count(kNoMsgKey), 0u);
  EXPECT_EQ(w_.folderLabel, L"D:\\Backup\\");
  EXPECT_EQ(autoDir_, L"D:\\Backup\\");
  EXPECT_GE(w_.fits, 1);

  // A second opening with a changed state: the caption follows the switch again, but the folder
  // F:\Gone is not in the set of existing ones.
  w_.shortcut = false;
  w_.keys[kAutoDirKey] = L"F:\\Gone\\";
  commands_.FormShow();
  EXPECT_EQ(w_.caption, L"Autobackup aktivieren");
  EXPECT_EQ(autoDir_, L"D:\\Backup\\") << "a stored folder that is gone is not taken";
}

// The folder is checked before the switch is looked at. First the prompt text fails the check and
// gives kMsg13, then D:\Backup passes and the switch turns on; with the folder erased, switching
// off is refused with a second message until the folder is back.
TEST_F(SettingsWindow, TheSwitchNeedsAnExistingStandardFolderInBothDirections) {
  commands_.auto_buttonClick();
  EXPECT_EQ(w_.boxes, std::vector<std::wstring>{kMsg13});
  EXPECT_FALSE(w_.shortcut);

  autoDir_ = L"D:\\Backup\\";
  commands_.auto_buttonClick();
  EXPECT_TRUE(w_.shortcut);
  EXPECT_TRUE(w_.timerOn);
  EXPECT_EQ(w_.caption, L"Autobackup deaktivieren");

  // The folder removed from disk: the switch can no longer turn it off.
  w_.folders.erase(L"D:\\Backup");
  commands_.auto_buttonClick();
  EXPECT_EQ(w_.boxes.size(), 2u);
  EXPECT_TRUE(w_.shortcut);

  w_.folders.insert(L"D:\\Backup");
  commands_.auto_buttonClick();
  EXPECT_FALSE(w_.shortcut);
  EXPECT_FALSE(w_.timerOn);
  EXPECT_EQ(w_.caption, L"Autobackup aktivieren");
}

// TurnOn sets the timer here but not the shortcut. The caption has to follow what IsOn says
// afterwards, not the fact that TurnOn was called.
TEST_F(SettingsWindow, AShortcutThatCouldNotBeWrittenDoesNotShowAsOn) {
  autoDir_ = L"D:\\Backup\\";
  w_.shortcutWritable = false;
  commands_.auto_buttonClick();
  EXPECT_EQ(w_.caption, L"Autobackup aktivieren");
}

// The dialog opens with the current folder, E:\Other\, after the reminder kMsg14. The answer comes
// without a backslash; the key, the variable and the label all get it with one.
TEST_F(SettingsWindow, ChoosingTheStandardFolderStoresItWithATrailingBackslash) {
  autoDir_ = L"E:\\Other\\";
  w_.answers = {std::wstring(L"D:\\Backup")};
  commands_.autoDir_labelClick();
  EXPECT_EQ(w_.boxes, std::vector<std::wstring>{kMsg14});
  EXPECT_EQ(w_.presets, std::vector<std::wstring>{L"E:\\Other\\"});
  EXPECT_EQ(w_.keys[kAutoDirKey], L"D:\\Backup\\");
  EXPECT_EQ(autoDir_, L"D:\\Backup\\");
  EXPECT_EQ(w_.folderLabel, L"D:\\Backup\\");
}

// The dialog opens three times: F:\Gone and G:\Also gone do not exist, so it asks again, and the
// third round is cancelled. The reminder appears in each round, hence three boxes, and nothing is
// stored.
TEST_F(SettingsWindow, AMissingChoiceAsksAgainAndCancellingKeepsTheFolder) {
  w_.answers = {std::wstring(L"F:\\Gone"), std::wstring(L"G:\\Also gone"), std::nullopt};
  commands_.autoDir_labelClick();
  EXPECT_EQ(w_.boxes, (std::vector<std::wstring>{kMsg14, kMsg14, kMsg14}));
  // No existing standard folder: the dialog keeps what it showed last.
  EXPECT_EQ(w_.presets.front(), L"C:\\last dialog");
  EXPECT_EQ(w_.keys.count(kAutoDirKey), 0u);
  EXPECT_EQ(autoDir_, L"Bitte Verzeichnis w\u00e4hlen");
  EXPECT_EQ(w_.folderLabel, L"");
}

// The padding keeps the stored text at a fixed width: 7, 8 and 9 become "07:08:09".
TEST_F(SettingsWindow, TheDailyTimeIsStoredAsTwoDigitFields) {
  w_.picker = {23, 5, 0};
  commands_.auto_bck_timeChange();
  EXPECT_EQ(w_.keys[kAutoTimeKey], L"23:05:00");
  w_.picker = {7, 8, 9};
  commands_.auto_bck_timeChange();
  EXPECT_EQ(w_.keys[kAutoTimeKey], L"07:08:09");
}

// The mark is written from Now when switching on succeeds and when the time is changed, not by
// opening the window, by a failed switch-on or by switching off.
TEST_F(SettingsWindow, SwitchingOnAndChangingTheTimeMakeTheScheduleCountFromThen) {
  autoDir_ = L"D:\\Backup\\";
  // Opening and a failed switch-on leave no mark: the first start's keys stay as they were.
  commands_.FormShow();
  w_.shortcutWritable = false;
  commands_.auto_buttonClick();
  EXPECT_EQ(w_.keys.count(kScheduleFromKey), 0u);
  w_.shortcutWritable = true;
  commands_.auto_buttonClick();
  EXPECT_EQ(w_.keys[kScheduleFromKey], L"2026-03-10 14:30:05");
  w_.now = {2026, 3, 10, 23, 59, 59};
  commands_.auto_buttonClick();  // off again: the mark stays for the next switch-on to renew
  EXPECT_EQ(w_.keys[kScheduleFromKey], L"2026-03-10 14:30:05");
  w_.now = {2026, 3, 11, 0, 0, 7};
  w_.picker = {0, 0, 0};
  // The automatic backup is off at this point, yet the new time still renews the mark. Midnight is
  // an ordinary value and is stored as "00:00:00".
  commands_.auto_bck_timeChange();
  EXPECT_EQ(w_.keys[kScheduleFromKey], L"2026-03-11 00:00:07");
  EXPECT_EQ(w_.keys[kAutoTimeKey], L"00:00:00");
}

// Two clicks per box take it from clear to ticked and back. Clearing stores "0" and does not
// remove the key, and the variable changes along with it.
TEST_F(SettingsWindow, EachBoxWritesItsKeyAndItsFlag) {
  struct Case {
    OptionBox box;
    const wchar_t* key;
    bool* flag;
  };
  for (const Case& c : {Case{OptionBox::StandardFolder, kStdDirKey, &useStdDir_},
                        Case{OptionBox::NoStatusMessage, kNoMsgKey, &noStatusMsg_},
                        Case{OptionBox::CloseAfterBackup, kCloseAfterKey, &closeAfter_}}) {
    w_.Click(c.box);
    EXPECT_EQ(w_.keys[c.key], L"1") << c.key;
    EXPECT_TRUE(*c.flag) << c.key;
    w_.Click(c.box);
    EXPECT_EQ(w_.keys[c.key], L"0") << c.key;
    EXPECT_FALSE(*c.flag) << c.key;
  }
}

TEST_F(SettingsWindow, NothingChangesWhileABackupOrRestoreRuns) {
  autoDir_ = L"D:\\Backup\\";
  w_.busy = true;
  w_.Click(OptionBox::NoStatusMessage);
  // The click has set the tick before the handler can refuse, so the handler must take it back.
  // That raises a further click, which must not write anything either.
  EXPECT_FALSE(w_.BoxChecked(OptionBox::NoStatusMessage)) << "the tick goes back";
  EXPECT_FALSE(noStatusMsg_);
  EXPECT_EQ(w_.keys.count(kNoMsgKey), 0u);
  commands_.auto_buttonClick();
  EXPECT_FALSE(w_.shortcut);
  // E:\Other exists, so a handler that went ahead would take it. Even the reminder before the
  // dialog must not appear.
  w_.answers = {std::wstring(L"E:\\Other")};
  commands_.autoDir_labelClick();
  EXPECT_TRUE(w_.boxes.empty());
  EXPECT_EQ(autoDir_, L"D:\\Backup\\");
}

}  // namespace
}  // namespace brv::schedule
