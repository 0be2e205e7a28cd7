#pragma once
// The program's message boxes: a plain notice with an OK button, a confirmation (question icon)
// that offers only OK, and a yes/no question. Each is owned by `owner` while that is shown.
#include <windows.h>

#include <string>

#include "lang/lang_system.hpp"
#include "lang/messages.hpp"
#include "ui/window.hpp"

namespace brv {

void ShowNotice(HWND owner, const std::wstring& text);
void ShowOkConfirmation(HWND owner, const std::wstring& text);
bool AskYesNo(HWND owner, const std::wstring& text);
// A question whose Yes must be chosen on purpose: Enter, and the daily run's confirmation of
// open boxes, answer No.
bool AskYesNoDefaultNo(HWND owner, const std::wstring& text);

// The window's doors: the current language's texts and these boxes, owned by `owner`.
class MessageBoxes : public lang::Messages {
 public:
  MessageBoxes(const lang::Tlang_system& lang, const ui::Window& owner) : lang_(lang), owner_(owner) {}
  std::wstring Text(const lang::Message& message) const override { return lang_.Text(message); }
  void Show(const std::wstring& text) override { ShowNotice(owner_.hwnd(), text); }
  void ShowOkConfirmation(const std::wstring& text) override { brv::ShowOkConfirmation(owner_.hwnd(), text); }
  bool Ask(const std::wstring& text) override { return AskYesNo(owner_.hwnd(), text); }

 private:
  const lang::Tlang_system& lang_;
  const ui::Window& owner_;
};

}  // namespace brv
