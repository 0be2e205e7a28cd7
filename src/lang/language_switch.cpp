#include "lang/language_switch.hpp"

namespace brv::lang {

std::wstring LanguageFilePath(const std::wstring& tempValue, int code) {
  const wchar_t* name = code == 0 ? L"german.lng" : code == 1 ? L"english.lng" : nullptr;
  if (!name) return {};
  std::wstring folder = tempValue;
  // An empty value also gets the backslash, giving "\german.lng" for code 0.
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  return folder + name;
}

void SetLanguage(int code, Tlang_system& lang, LanguageTarget& windows, LanguageSwitchHost& host) {
  std::wstring file = LanguageFilePath(host.TempFolderValue(), code);
  if (!file.empty()) {
    lang.LoadLanguage(file, windows);
    host.SetListHeaders(lang.Text(In(kLanguageSwitchMessages, L"LIST_1")),
                        lang.Text(In(kLanguageSwitchMessages, L"LIST_2")));
    host.StoreLanguageCode(code);
  }
  host.ReapplySettings();
}

}  // namespace brv::lang
