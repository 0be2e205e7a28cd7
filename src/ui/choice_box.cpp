#include "ui/choice_box.hpp"

#include <algorithm>

#include "common/fill_in.hpp"
#include "win/unique_handle.hpp"

namespace brv {

namespace {

constexpr WORD kTextId = 0xFFFF;
constexpr UINT_PTR kTimeoutTimer = 1;
constexpr UINT_PTR kSecondTimer = 2;
constexpr wchar_t kTitle[] = L"Brimvault";

struct BoxData {
  const std::wstring* text;  // as shown, "%1" filled in when counting down
  const std::vector<Choice>* choices;
  UINT timeoutMs;
  const std::wstring* countdown = nullptr;  // the text with "%1" for the seconds left
  UINT secondsLeft = 0;
};

// The in-memory dialog template: the frame, the text and the buttons; placed once the font is
// known (WM_INITDIALOG).
class Template {
 public:
  void Word(WORD value) { words_.push_back(value); }
  void Dword(DWORD value) {
    Word(LOWORD(value));
    Word(HIWORD(value));
  }
  void Text(const std::wstring& text) {
    for (wchar_t c : text) Word(static_cast<WORD>(c));
    Word(0);
  }
  void Align() {
    if (words_.size() % 2) Word(0);
  }
  void Item(DWORD style, WORD id, WORD atom, const std::wstring& text) {
    Align();
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    for (int i = 0; i < 4; ++i) Word(0);  // position and size: set at WM_INITDIALOG
    Word(id);
    Word(0xFFFF);
    Word(atom);
    Text(text);
    Word(0);
  }
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  std::vector<WORD> words_;
};

int Dlu(HWND dialog, int x, bool horizontal) {
  RECT r{0, 0, x, x};
  ::MapDialogRect(dialog, &r);
  return horizontal ? r.right : r.bottom;
}

SIZE TextSize(HWND control, const std::wstring& text, int width) {
  const win::WindowDc dc(control);
  HGDIOBJ old = ::SelectObject(dc.get(), reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT r{0, 0, width, 0};
  ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_NOPREFIX | (width ? DT_WORDBREAK : DT_SINGLELINE));
  ::SelectObject(dc.get(), old);
  return {r.right - r.left, r.bottom - r.top};
}

void Place(HWND dialog, const BoxData& data) {
  const int margin = Dlu(dialog, 7, true), gap = Dlu(dialog, 4, true);
  const int buttonHeight = Dlu(dialog, 14, false), minButton = Dlu(dialog, 50, true);
  HWND textControl = ::GetDlgItem(dialog, kTextId);
  std::vector<int> widths;
  int buttonsWidth = 0;
  for (const Choice& choice : *data.choices) {
    HWND button = ::GetDlgItem(dialog, choice.id);
    const int width = std::max(minButton, static_cast<int>(TextSize(button, choice.text, 0).cx) + 2 * margin);
    widths.push_back(width);
    buttonsWidth += width + (widths.size() > 1 ? gap : 0);
  }
  const SIZE text = TextSize(textControl, *data.text, std::max(Dlu(dialog, 260, true), buttonsWidth));
  const int inner = std::max(static_cast<int>(text.cx), buttonsWidth);
  ::MoveWindow(textControl, margin, margin, inner, text.cy, FALSE);
  int x = margin + inner - buttonsWidth;
  const int y = margin + text.cy + 2 * margin;
  for (size_t i = 0; i < data.choices->size(); ++i) {
    ::MoveWindow(::GetDlgItem(dialog, (*data.choices)[i].id), x, y, widths[i], buttonHeight, FALSE);
    x += widths[i] + gap;
  }
  RECT frame{0, 0, inner + 2 * margin, y + buttonHeight + margin};
  ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  HWND owner = ::GetWindow(dialog, GW_OWNER);
  ::GetMonitorInfoW(::MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
  RECT around = monitor.rcWork;
  if (owner) ::GetWindowRect(owner, &around);
  ::SetWindowPos(dialog, nullptr, (around.left + around.right - width) / 2, (around.top + around.bottom - height) / 2,
                 width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK ChoiceProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto& data = *reinterpret_cast<const BoxData*>(lparam);
      ::SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      Place(dialog, data);
      if (data.timeoutMs) ::SetTimer(dialog, kTimeoutTimer, data.timeoutMs, nullptr);
      if (data.countdown) ::SetTimer(dialog, kSecondTimer, 1000, nullptr);
      return TRUE;  // the default button gets the focus
    }
    case WM_TIMER: {
      auto* data = reinterpret_cast<BoxData*>(::GetWindowLongPtrW(dialog, DWLP_USER));
      if (wparam == kSecondTimer && data && data->countdown) {
        if (data->secondsLeft > 0) --data->secondsLeft;
        const std::wstring shown = FillIn(*data->countdown, {std::to_wstring(data->secondsLeft)});
        ::SetDlgItemTextW(dialog, kTextId, shown.c_str());
        return TRUE;
      }
      if (wparam != kTimeoutTimer) break;
      ::KillTimer(dialog, kTimeoutTimer);
      ::EndDialog(dialog, 0);
      return TRUE;
    }
    case WM_COMMAND: {
      const auto* data = reinterpret_cast<const BoxData*>(::GetWindowLongPtrW(dialog, DWLP_USER));
      if (!data || HIWORD(wparam) != BN_CLICKED) break;
      const int id = LOWORD(wparam);
      if (std::any_of(data->choices->begin(), data->choices->end(), [id](const Choice& c) { return c.id == id; })) {
        ::EndDialog(dialog, id);
        return TRUE;
      }
      break;
    }
    default: break;
  }
  return FALSE;
}

}  // namespace

namespace {

int ShowChoiceBox(HWND owner, BoxData& data) {
  const std::wstring& text = *data.text;
  const std::vector<Choice>& choices = *data.choices;
  Template t;
  t.Dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_SETFOREGROUND | DS_3DLOOK);
  t.Dword(0);
  t.Word(static_cast<WORD>(choices.size() + 1));
  for (int i = 0; i < 4; ++i) t.Word(0);
  t.Word(0);  // no menu
  t.Word(0);  // the system's dialog class
  t.Text(kTitle);
  t.Word(8);
  t.Text(L"MS Shell Dlg");
  t.Item(SS_LEFT | SS_NOPREFIX, kTextId, 0x0082, text);
  bool first = true;
  for (const Choice& choice : choices) {
    t.Item((first ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (first ? WS_GROUP : 0),
           static_cast<WORD>(choice.id), 0x0080, choice.text);
    first = false;
  }
  // A hidden owner would leave the box without a taskbar button, behind other windows.
  HWND visibleOwner = owner && ::IsWindowVisible(owner) ? owner : nullptr;
  const INT_PTR result = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), t.Get(), visibleOwner, &ChoiceProc,
                                                   reinterpret_cast<LPARAM>(&data));
  return result > 0 ? static_cast<int>(result) : 0;
}

}  // namespace

int AskChoice(HWND owner, const std::wstring& text, const std::vector<Choice>& choices, UINT timeoutMs) {
  BoxData data{&text, &choices, timeoutMs};
  return ShowChoiceBox(owner, data);
}

int AskChoiceCountingDown(HWND owner, const std::wstring& text, const std::vector<Choice>& choices, UINT seconds) {
  const std::wstring first = FillIn(text, {std::to_wstring(seconds)});
  BoxData data{&first, &choices, seconds * 1000, &text, seconds};
  return ShowChoiceBox(owner, data);
}

}  // namespace brv
