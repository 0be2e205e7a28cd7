#pragma once
// The program's windows as the language files see them: found by name, case ignored.
#include <string_view>
#include <vector>

#include "lang/lang_system.hpp"
#include "ui/window.hpp"

namespace brv::ui {

class WindowRegistry : public lang::LanguageTarget {
 public:
  void Add(Window& window) { windows_.push_back(&window); }
  Window* Find(std::wstring_view name) const;

  bool HasWindow(std::wstring_view window) const override { return Find(window) != nullptr; }
  lang::TextOutcome SetText(std::wstring_view window, std::wstring_view control, std::wstring_view property,
                            const std::wstring& text) override;

 private:
  std::vector<Window*> windows_;
};

}  // namespace brv::ui
