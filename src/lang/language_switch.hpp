#pragma once
// Switching the user interface between German (0) and English (1).
#include <string>

#include "lang/lang_system.hpp"
#include "lang/message.hpp"

namespace brv::lang {

// The backup list's column headers, which no window section can reach.
inline constexpr Message kLanguageSwitchMessages[] = {
    {L"LIST_1", L"Vom:"},
    {L"LIST_2", L"Gr\u00f6\u00dfe kb:"},
};

// The path of the unpacked language file for `code` in the folder `tempValue` (the value of
// TEMP; a backslash is added unless it ends in one). Empty for codes other than 0 and 1.
std::wstring LanguageFilePath(const std::wstring& tempValue, int code);

// What the main window does around a switch.
class LanguageSwitchHost {
 public:
  virtual ~LanguageSwitchHost() = default;
  virtual std::wstring TempFolderValue() = 0;
  virtual void SetListHeaders(const std::wstring& first, const std::wstring& second) = 0;
  virtual void StoreLanguageCode(int code) = 0;
  // Puts back the texts that depend on the program's state and fits the folder labels.
  virtual void ReapplySettings() = 0;
};

// Loads the file for `code` (0 or 1) into the windows, sets the list headers and stores the
// code; other codes leave texts and setting alone. The settings are re-applied in every case.
// A LanguageError from the load ends the switch before anything else happens.
void SetLanguage(int code, Tlang_system& lang, LanguageTarget& windows, LanguageSwitchHost& host);

}  // namespace brv::lang
