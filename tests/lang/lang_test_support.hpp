#pragma once
// Small helpers shared by the language tests: temporary language files and a recording set of
// windows.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/codepage.hpp"
#include "lang/lang_system.hpp"
#include "lang/language_file.hpp"

namespace brv::lang::testing {

// A language file in the test's temporary folder, removed again at the end of the test.
class TempLanguageFile {
 public:
  explicit TempLanguageFile(const std::string& ansiBytes, const std::string& name = "test.lng") {
    // A random name: test processes run side by side, and their objects often share addresses.
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("brv_lang_" + std::to_string(rd()) + std::to_string(rd()) + "_" + name);
    Write(ansiBytes);
  }
  ~TempLanguageFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  void Write(const std::string& ansiBytes) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << ansiBytes;
  }
  std::wstring path() const { return path_.wstring(); }

 private:
  std::filesystem::path path_;
};

// Windows as a table: window -> control -> kind. Labels take Caption and Hint, images take
// Hint, and every control has the non-text properties Width and Visible.
class RecordingWindows : public LanguageTarget {
 public:
  enum class Kind { Label, Image, Button };

  void Add(const std::wstring& window, const std::wstring& control, Kind kind) {
    controls_[Upper(window)][Upper(control)] = kind;
    windowNames_[Upper(window)] = window;
  }

  bool HasWindow(std::wstring_view window) const override {
    return controls_.count(Upper(std::wstring(window))) != 0;
  }

  TextOutcome SetText(std::wstring_view window, std::wstring_view control, std::wstring_view property,
                      const std::wstring& text) override {
    auto w = controls_.find(Upper(std::wstring(window)));
    if (w == controls_.end()) return TextOutcome::NoControl;
    auto c = w->second.find(Upper(std::wstring(control)));
    if (c == w->second.end()) return TextOutcome::NoControl;
    std::wstring prop = Upper(std::wstring(property));
    if (prop == L"WIDTH" || prop == L"VISIBLE") return TextOutcome::NotText;
    bool hasCaption = c->second != Kind::Image;
    if (prop == L"HINT" || (prop == L"CAPTION" && hasCaption)) {
      std::wstring key = Upper(std::wstring(window)) + L"." + c->first + L"." + prop;
      texts[key] = text;
      order.push_back(key);
      return TextOutcome::Applied;
    }
    return TextOutcome::NoSuchProperty;
  }

  // Texts set so far, keyed "WINDOW.CONTROL.PROPERTY" in upper case.
  std::map<std::wstring, std::wstring> texts;
  std::vector<std::wstring> order;

 private:
  static std::wstring Upper(std::wstring s) {
    for (wchar_t& c : s) {
      if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
    }
    return s;
  }
  std::map<std::wstring, std::map<std::wstring, Kind>> controls_;
  std::map<std::wstring, std::wstring> windowNames_;
};

// The bytes of a language file: Windows-1252, whatever the system's code page.
inline std::string Ansi(const std::wstring& text) { return WideToWindows1252(text); }

}  // namespace brv::lang::testing
