#pragma once
// The settings window ext_form. Its commands belong to the scheduling subsystem; this class
// builds the window and names its handlers.
#include "ui/window.hpp"
#include "ui/window_events.hpp"

namespace brv {

class Text_form : public ui::Text_formEvents {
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
