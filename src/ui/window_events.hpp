#pragma once
// The handlers that the three windows' descriptions bind their controls to. The window
// classes of the program implement them; each is named after its control and event.
namespace brv::ui {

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
  virtual void search_backupClick() = 0;
};

class Text_formEvents {
 public:
  virtual ~Text_formEvents() = default;
  virtual void auto_buttonClick() = 0;
  virtual void autoDir_labelClick() = 0;
  virtual void auto_bck_timeChange() = 0;
  virtual void std_dir_checkedClick() = 0;
  virtual void no_msg_checkClick() = 0;
  virtual void close_tb_bck_checkClick() = 0;
};

class TfrmProgressEvents {
 public:
  virtual ~TfrmProgressEvents() = default;
  virtual void JvSpeedButton4Click() = 0;  // the cancel request
};

}  // namespace brv::ui
