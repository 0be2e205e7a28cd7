#pragma once
// The retention rule's dialog keep_form, opened by the settings window's link: the three
// choices, their numbers, OK and Cancel. It is created once, so the language files translate
// it by its name like the other windows.
#include <windows.h>

#include <optional>
#include <vector>

#include "schedule/keep_rule.hpp"
#include "ui/window.hpp"

namespace brv::schedule {

inline constexpr wchar_t kKeepFormName[] = L"keep_form";

class Tkeep_form {
 public:
  Tkeep_form();
  void FormCreate(HWND owner);
  ui::Window& window() { return window_; }
  bool Open() const { return open_; }

  // Shows the dialog preset to `shown` over `over` and waits for the user; the windows in
  // `disabled` take no input meanwhile. Numbers out of range are refused with a message,
  // and the dialog stays.
  std::optional<RetentionPolicy> Choose(const RetentionPolicy& shown, HWND over, const std::vector<HWND>& disabled,
                                        const lang::Messages& messages);

 private:
  KeepMode ChosenMode() const;
  void EnableFields();
  // OK: true when the numbers are good and the dialog may close.
  bool Accept(const lang::Messages& messages);

  ui::Window window_;
  bool open_ = false;
  bool done_ = false;
  bool accepted_ = false;
  RetentionPolicy shown_;
  RetentionPolicy chosen_;
  const lang::Messages* messages_ = nullptr;
};

}  // namespace brv::schedule
