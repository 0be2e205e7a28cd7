#pragma once
// The main window tb_form: its description and the handlers it binds its controls to. The
// main controller Ttb_form implements them; each is named after its control and event.
#include "ui/control_description.hpp"

namespace brv {

// Collapsed size of the main window and the height the backup list adds.
inline constexpr int kMainWidth = 522;
inline constexpr int kMainHeaderHeight = 235;  // bg_image
inline constexpr int kMainFooterHeight = 14;   // footer_img
inline constexpr int kBackupListHeight = 230;

class Ttb_formEvents {
 public:
  virtual ~Ttb_formEvents() = default;
  virtual void logo_imageMouseDown() = 0;  // every drag surface
  virtual void close_labelClick() = 0;     // close_label and CloseButton
  virtual void mini_labelClick() = 0;
  virtual void menu_imgClick() = 0;
  virtual void donateButtonClick() = 0;
  virtual void de_langClick() = 0;
  virtual void en_langClick() = 0;
  virtual void bck_saveClick() = 0;
  virtual void RegBckButtonClick() = 0;
  virtual void RegBckClick() = 0;
  virtual void KeyBckClick() = 0;
  virtual void bck_restoreClick() = 0;
  virtual void ProgramDir_labelClick() = 0;
  virtual void WorkingDirectory_LabelClick() = 0;
  virtual void variable_dir_labelClick() = 0;
  virtual void ProgramDir_checkClick() = 0;
  virtual void WorkingDirectory_CheckClick() = 0;
  virtual void variable_checkClick() = 0;
  virtual void restore_bck_buttonClick() = 0;
  virtual void del_backup_buttonClick() = 0;
  virtual void check_backup_buttonClick() = 0;
  virtual void keep_backup_buttonClick() = 0;
  virtual void search_backupClick() = 0;
};

ui::WindowSpec MainWindowSpec(Ttb_formEvents& events);

}  // namespace brv
