/*
 * Builds the progress window from its layout description and clears the cancel flag when the
 * window is shown, so an earlier cancel does not carry over into the next run.
 */
#include "app/win/frm_progress.hpp"

#include "ui/window_layouts.hpp"

namespace brv {

TfrmProgress::TfrmProgress() : window_(ui::ProgressWindowSpec(*this)) {}

void TfrmProgress::FormCreate() {
  window_.onShow = [this] { bCancel = false; };
  window_.Create(nullptr);
}

}  // namespace brv
