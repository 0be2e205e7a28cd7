#include "backup/win/frm_progress.hpp"

namespace brv {

TfrmProgress::TfrmProgress() : window_(ProgressWindowSpec(*this)) {}

void TfrmProgress::FormCreate() {
  window_.onShow = [this] { bCancel = false; };
  window_.Create(nullptr);
}

}  // namespace brv
