/*
 * Looks up one of two embedded language resources by code and parses it; an unknown code or
 * missing resource gives an empty LanguageFile.
 */
#include "app/win/builtin_language.hpp"

#include <string_view>

#include "common/codepage.hpp"

namespace brv {

lang::LanguageFile BuiltInLanguage(HMODULE module, int languageCode) {
  if (languageCode != 0 && languageCode != 1) return {};
  HRSRC found = ::FindResourceW(module, languageCode == 1 ? L"English" : L"Deutsch", MAKEINTRESOURCEW(10));
  const char* bytes = found ? static_cast<const char*>(::LockResource(::LoadResource(module, found))) : nullptr;
  if (!bytes) return {};
  // Resource bytes need not end in a null, so SizeofResource sets the length.
  return lang::ParseLanguageText(Windows1252ToWide(std::string_view(bytes, ::SizeofResource(module, found))));
}

}  // namespace brv
