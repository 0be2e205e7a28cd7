#pragma once
// The settings window ext_form. This class builds the window and names its handlers; the
// commands behind them are the scheduling subsystem's SettingsCommands.
#include "schedule/keep_rule.hpp"
#include "schedule/settings_commands.hpp"
#include "schedule/win/settings_window.hpp"
#include "ui/window.hpp"

namespace brv {

class Text_form : public Text_formEvents {
 public:
  Text_form();
  void FormCreate(HWND owner);
  ui::Window& window() { return window_; }
  // The commands behind the controls; until then the controls do nothing.
  void Attach(schedule::SettingsCommands& commands, schedule::KeepRuleCommands& keep) {
    commands_ = &commands;
    keep_ = &keep;
  }

  void FormShow() {
    if (commands_) commands_->FormShow();
    if (keep_) keep_->ShowRule();
  }
  void auto_buttonClick() override {
    if (commands_) commands_->auto_buttonClick();
  }
  void autoDir_labelClick() override {
    if (commands_) commands_->autoDir_labelClick();
  }
  void auto_bck_timeChange() override {
    if (commands_) commands_->auto_bck_timeChange();
  }
  void std_dir_checkedClick() override {
    if (commands_) commands_->std_dir_checkedClick();
  }
  void no_msg_checkClick() override {
    if (commands_) commands_->no_msg_checkClick();
  }
  void close_tb_bck_checkClick() override {
    if (commands_) commands_->close_tb_bck_checkClick();
  }
  void keep_labelClick() override {
    if (keep_) keep_->keep_labelClick();
  }

 private:
  ui::Window window_;
  schedule::SettingsCommands* commands_ = nullptr;
  schedule::KeepRuleCommands* keep_ = nullptr;
};

}  // namespace brv
