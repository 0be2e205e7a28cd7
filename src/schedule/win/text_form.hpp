#pragma once
// The settings window ext_form. This class builds the window and names its handlers; the
// scheduling commands behind them come with the daily backup.
#include "schedule/win/settings_window.hpp"
#include "ui/window.hpp"

namespace brv {

class Text_form : public Text_formEvents {
 public:
  Text_form();
  void FormCreate(HWND owner);
  ui::Window& window() { return window_; }

  void auto_buttonClick() override {}
  void autoDir_labelClick() override {}
  void auto_bck_timeChange() override {}
  void std_dir_checkedClick() override {}
  void no_msg_checkClick() override {}
  void close_tb_bck_checkClick() override {}

 private:
  ui::Window window_;
};

}  // namespace brv
