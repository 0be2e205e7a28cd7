#pragma once
// A question with buttons of its own: the system's dialog class, its text in the control a
// message box uses (0xFFFF), so that it looks and is found like the program's other boxes.
#include <windows.h>

#include <string>
#include <vector>

namespace brv {

struct Choice {
  int id;  // returned when its button is pressed
  std::wstring text;
};

// Shows `text` with one button per choice, the first the default. Escape and the close box
// count as the choice with the id IDCANCEL, which one of `choices` must have. Closes itself
// after `timeoutMs` unanswered and returns 0 then.
int AskChoice(HWND owner, const std::wstring& text, const std::vector<Choice>& choices, UINT timeoutMs);

// The same, closing itself after `seconds` unanswered, while "%1" in `text` shows the seconds
// still left.
int AskChoiceCountingDown(HWND owner, const std::wstring& text, const std::vector<Choice>& choices, UINT seconds);

}  // namespace brv
