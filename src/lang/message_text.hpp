#pragma once
// Turning a message text from a language file into the text shown to the user.
#include <optional>
#include <string>

#include "lang/language_file.hpp"
#include "lang/message.hpp"

namespace brv::lang {

// `fileText` is the value found in section misc, if any; `fallback` is the caller's built-in
// default. Texts of two characters or fewer (after trimming) are treated as untranslated.
std::wstring ResolveMessage(const std::optional<std::wstring>& fileText, const std::wstring& fallback);

// The text of `message` in section misc of `file`, or its built-in German text: the one lookup
// of every door.
std::wstring MessageIn(const LanguageFile& file, const Message& message);

}  // namespace brv::lang
