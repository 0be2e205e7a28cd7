#include "backup/win/frm_progress.hpp"

namespace brv {

TfrmProgress::TfrmProgress() : window_(ProgressWindowSpec(*this)) {}

void TfrmProgress::FormCreate() {
  window_.onShow = [this] { bCancel = false; };
  // Alt+F4, the taskbar's close and any other close request are refused: the window stands
  // for a running operation, and closing it would leave nothing on screen and no cancel. The
  // cancel link is the way out.
  window_.onClose = [] {};
  window_.Create(nullptr);
}

}  // namespace brv
