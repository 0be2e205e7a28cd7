/*
 * Finds windows by name for the language texts: the first registered window that matches under
 * lang::SameName gets the text, and an unknown window name is answered with NoControl.
 */
#include "ui/window_registry.hpp"

#include "lang/language_file.hpp"

namespace brv::ui {

Window* WindowRegistry::Find(std::wstring_view name) const {
  for (Window* window : windows_) {
    if (lang::SameName(window->name(), name)) return window;
  }
  return nullptr;
}

lang::TextOutcome WindowRegistry::SetText(std::wstring_view window, std::wstring_view control,
                                          std::wstring_view property, const std::wstring& text) {
  Window* target = Find(window);
  if (!target) return lang::TextOutcome::NoControl;
  return target->SetText(control, property, text);
}

}  // namespace brv::ui
