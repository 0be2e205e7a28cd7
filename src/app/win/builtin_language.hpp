#pragma once
// The language files built into the program as resources, read without unpacking them.
#include <windows.h>

#include "lang/language_file.hpp"

namespace brv {

// The built-in file of the settings' language code (0 German, 1 English) in `module`, the
// program itself or a copy of it loaded as data; empty for any other code or when the module
// has none, so that the callers' built-in German texts stand.
lang::LanguageFile BuiltInLanguage(HMODULE module, int languageCode);

}  // namespace brv
