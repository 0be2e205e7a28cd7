#pragma once
// What an operation tells the user and asks: the texts of the current language, and whoever
// answers in this door (the window's message boxes, the console, the daily run).
#include <string>
#include <vector>

#include "lang/message.hpp"

namespace brv::lang {

class Messages {
 public:
  virtual ~Messages() = default;
  // The text of `message` in the current language, or its built-in German text.
  virtual std::wstring Text(const Message& message) const = 0;
  // A plain box with an OK button; returns when the user has closed it.
  virtual void Show(const std::wstring& text) = 0;
  // A confirmation-style box that offers only OK: the daily run's answer confirms it.
  virtual void ShowOkConfirmation(const std::wstring& text) { Show(text); }
  // A Yes/No confirmation box; true on Yes.
  virtual bool Ask(const std::wstring& text) = 0;
};

// The text of `message` with its markers filled in by `values`.
std::wstring Text(const Messages& messages, const Message& message, const std::vector<std::wstring>& values = {});

}  // namespace brv::lang
