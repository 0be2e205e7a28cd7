#include "schedule/win/keep_form.hpp"

#include <string>

#include "ui/layout_helpers.hpp"
#include "ui/message_boxes.hpp"

namespace brv::schedule {

namespace {

using ui::ControlKind;
using ui::ControlSpec;
using ui::layout::Push;
using ui::layout::Text;

// Sizes at 96 DPI.
constexpr int kWidth = 440;
constexpr int kHeight = 304;
constexpr int kFieldLeft = 364;
constexpr int kFieldWidth = 56;

struct NumberField {
  KeepField field;
  const wchar_t* edit;
  const wchar_t* label;
};
constexpr NumberField kFields[] = {{KeepField::Last, L"keep_last", L"keep_last_label"},
                                   {KeepField::Days, L"keep_days", L"keep_days_label"},
                                   {KeepField::Weeks, L"keep_weeks", L"keep_weeks_label"},
                                   {KeepField::Months, L"keep_months", L"keep_months_label"}};

struct Choice {
  KeepMode mode;
  const wchar_t* radio;
};
constexpr Choice kChoices[] = {
    {KeepMode::All, L"keep_all"}, {KeepMode::Newest, L"keep_newest"}, {KeepMode::ThinOut, L"keep_thin"}};

int& NumberOf(RetentionPolicy& rule, KeepField field) {
  switch (field) {
    case KeepField::Last: return rule.keepLast;
    case KeepField::Days: return rule.keepDays;
    case KeepField::Weeks: return rule.keepWeeks;
    case KeepField::Months: return rule.keepMonths;
  }
  return rule.keepLast;
}

// The label's text as the message names the field: without its closing colon.
std::wstring FieldName(std::wstring caption) {
  while (!caption.empty() && (caption.back() == L':' || caption.back() == L' ')) caption.pop_back();
  return caption;
}

}  // namespace

Tkeep_form::Tkeep_form() : window_([this] {
  ui::WindowSpec w;
  w.name = kKeepFormName;
  w.className = L"Tkeep_form";
  w.caption = L"Brimvault";
  w.width = kWidth;
  w.height = kHeight;
  w.background = ui::kWindowColour;
  w.roundedRegion = true;
  w.toolWindow = true;
  ControlSpec title = Text(L"keep_title", 16, 12, kWidth - 32, 18, L"Aufbewahrung der Backups");
  title.font.bold = true;
  title.font.italic = true;
  title.font.pixelHeight = 13;
  title.color = RGB(34, 58, 84);
  w.controls.push_back(title);
  ControlSpec note = Text(L"keep_note", 16, 38, kWidth - 32, 44,
                          L"Nach jedem gelungenen Backup werden \u00e4ltere Sets im Standard-Verzeichnis "
                          L"endg\u00fcltig gel\u00f6scht, wie hier gew\u00e4hlt. Das neue Set und das vorige bleiben immer.");
  note.wrap = true;
  w.controls.push_back(note);
  const wchar_t* captions[] = {L"Alle Sets behalten", L"Die neuesten N Sets behalten", L"Ausd\u00fcnnen"};
  const int tops[] = {90, 116, 142};
  for (int i = 0; i < 3; ++i) {
    ControlSpec radio = Push(kChoices[i].radio, ControlKind::RadioButton, 16, tops[i], 300, 20, captions[i]);
    radio.handCursor = true;
    radio.checked = i == 0;
    radio.onClick = [this] { EnableFields(); };
    w.controls.push_back(radio);
  }
  const wchar_t* labels[] = {L"N:", L"Jedes Set der letzten D Tage, D:",
                             L"Danach das neueste jeder Woche f\u00fcr W Wochen, W:",
                             L"Danach das neueste jedes Monats f\u00fcr M Monate, M:"};
  const int fieldTops[] = {116, 168, 194, 220};
  for (int i = 0; i < 4; ++i) {
    // The count's label stands right beside its field; the spans' labels are indented under
    // their choice.
    const int left = i == 0 ? kFieldLeft - 30 : 36;
    ControlSpec label = Text(kFields[i].label, left, fieldTops[i] + 3, kFieldLeft - 6 - left, 16, labels[i]);
    label.alignRight = i == 0;
    w.controls.push_back(label);
    ControlSpec edit = Push(kFields[i].edit, ControlKind::NumberEdit, kFieldLeft, fieldTops[i], kFieldWidth, 21, L"");
    edit.maxLength = 3;
    w.controls.push_back(edit);
  }
  ControlSpec ok = Push(L"keep_ok", ControlKind::Button, kWidth - 16 - 100 - 8 - 100, kHeight - 16 - 26, 100, 26,
                        L"OK");
  ok.onClick = [this] {
    if (messages_ && Accept(*messages_)) done_ = accepted_ = true;
  };
  w.controls.push_back(ok);
  ControlSpec cancel = Push(L"keep_cancel", ControlKind::Button, kWidth - 16 - 100, kHeight - 16 - 26, 100, 26,
                            L"Abbrechen");
  cancel.onClick = [this] { done_ = true; };
  w.controls.push_back(cancel);
  return w;
}()) {}

void Tkeep_form::FormCreate(HWND owner) {
  window_.onClose = [this] { done_ = true; };
  window_.Create(owner);
}

KeepMode Tkeep_form::ChosenMode() const {
  for (const Choice& choice : kChoices)
    if (window_.Checked(choice.radio)) return choice.mode;
  return KeepMode::All;
}

void Tkeep_form::EnableFields() {
  const KeepMode mode = ChosenMode();
  for (const NumberField& f : kFields) {
    const bool used = f.field == KeepField::Last ? mode == KeepMode::Newest : mode == KeepMode::ThinOut;
    window_.SetEnabled(f.edit, used);
    window_.SetEnabled(f.label, used);
  }
}

bool Tkeep_form::Accept(const lang::Messages& messages) {
  KeepEntries entries;
  entries.mode = ChosenMode();
  entries.last = window_.EditText(L"keep_last");
  entries.days = window_.EditText(L"keep_days");
  entries.weeks = window_.EditText(L"keep_weeks");
  entries.months = window_.EditText(L"keep_months");
  const KeepVerdict verdict = CheckKeepEntries(entries, shown_);
  if (verdict.rule) {
    chosen_ = *verdict.rule;
    return true;
  }
  for (const NumberField& f : kFields) {
    if (f.field != verdict.badField) continue;
    ShowNotice(window_.hwnd(), BadNumberText(f.field, FieldName(window_.Caption(f.label)), messages));
    window_.Focus(f.edit);
  }
  return false;
}

std::optional<RetentionPolicy> Tkeep_form::Choose(const RetentionPolicy& shown, HWND over,
                                                  const std::vector<HWND>& disabled, const lang::Messages& messages) {
  if (open_) return std::nullopt;
  open_ = true;
  done_ = accepted_ = false;
  shown_ = chosen_ = shown;
  messages_ = &messages;
  RetentionPolicy preset = shown;
  for (const NumberField& f : kFields) window_.SetCaption(f.edit, std::to_wstring(NumberOf(preset, f.field)));
  for (const Choice& choice : kChoices)
    if (choice.mode == shown.mode) window_.SetChecked(choice.radio, true);
  EnableFields();

  // Centred on the window it was opened from, in device pixels.
  RECT around{};
  ::GetWindowRect(over, &around);
  const RECT bounds = window_.Bounds();
  const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  window_.SetBounds(around.left + (around.right - around.left - w) / 2,
                    around.top + (around.bottom - around.top - h) / 2, w, h);

  for (HWND hwnd : disabled) ::EnableWindow(hwnd, FALSE);
  ::ShowWindow(window_.hwnd(), SW_SHOW);
  ::SetForegroundWindow(window_.hwnd());
  window_.Focus(L"keep_ok");
  MSG msg;
  bool quit = false;
  while (!done_) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      quit = got == 0;
      break;
    }
    const bool mine = msg.hwnd == window_.hwnd() || ::IsChild(window_.hwnd(), msg.hwnd);
    if (mine && msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN)) {
      // Escape cancels; Enter presses the focused button, or OK.
      HWND pressed = window_.Handle(L"keep_ok");
      if (msg.wParam == VK_ESCAPE || msg.hwnd == window_.Handle(L"keep_cancel")) pressed = window_.Handle(L"keep_cancel");
      ::SendMessageW(pressed, BM_CLICK, 0, 0);
      continue;
    }
    // Tab and the arrow keys move between the controls as in any dialog.
    if (mine && ::IsDialogMessageW(window_.hwnd(), &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  // The windows behind come back before the dialog goes, so they get the activation.
  for (HWND hwnd : disabled) ::EnableWindow(hwnd, TRUE);
  ::ShowWindow(window_.hwnd(), SW_HIDE);
  open_ = false;
  messages_ = nullptr;
  if (quit) ::PostQuitMessage(static_cast<int>(msg.wParam));
  if (!accepted_) return std::nullopt;
  return chosen_;
}

}  // namespace brv::schedule
