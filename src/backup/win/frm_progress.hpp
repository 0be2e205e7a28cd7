#pragma once
// The progress window frmProgress and its cancel request.
#include "backup/win/progress_window.hpp"
#include "ui/window.hpp"

namespace brv {

class TfrmProgress : public TfrmProgressEvents {
 public:
  TfrmProgress();
  void FormCreate();
  ui::Window& window() { return window_; }

  void JvSpeedButton4Click() override { bCancel = true; }

  bool bCancel = false;  // set by the cancel link, cleared at every show

 private:
  ui::Window window_;
};

}  // namespace brv
