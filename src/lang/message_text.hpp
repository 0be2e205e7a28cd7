#pragma once
// Turning a message text from a language file into the text shown to the user.
#include <optional>
#include <string>

namespace brv::lang {

// `fileText` is the value found in section misc, if any; `fallback` is the caller's built-in
// default. Texts of two characters or fewer (after trimming) are treated as untranslated.
std::wstring ResolveMessage(const std::optional<std::wstring>& fileText, const std::wstring& fallback);

}  // namespace brv::lang
