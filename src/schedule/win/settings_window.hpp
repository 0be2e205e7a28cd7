#pragma once
// The settings window ext_form, the panel that slides out at the main window's right edge: its
// description and the handlers it binds its controls to, each named after its control and event.
#include "ui/control_description.hpp"

namespace brv {

class Text_formEvents {
 public:
  virtual ~Text_formEvents() = default;
  virtual void auto_buttonClick() = 0;
  virtual void autoDir_labelClick() = 0;
  virtual void auto_bck_timeChange() = 0;
  virtual void std_dir_checkedClick() = 0;
  virtual void no_msg_checkClick() = 0;
  virtual void close_tb_bck_checkClick() = 0;
  virtual void keep_labelClick() = 0;
};

ui::WindowSpec SettingsWindowSpec(Text_formEvents& events);

}  // namespace brv
