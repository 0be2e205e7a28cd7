#pragma once
// The progress window frmProgress: its description and its one handler.
#include "ui/control_description.hpp"

namespace brv {

class TfrmProgressEvents {
 public:
  virtual ~TfrmProgressEvents() = default;
  virtual void JvSpeedButton4Click() = 0;  // the cancel request
};

ui::WindowSpec ProgressWindowSpec(TfrmProgressEvents& events);

}  // namespace brv
