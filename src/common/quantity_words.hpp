#pragma once
// Sizes and durations as the program writes them to people, in every window and on the console.
#include <cstdint>
#include <functional>
#include <string>

namespace brv {

// A text of the language file by its id, with its built-in German text.
using StatusTexts = std::function<std::wstring(const wchar_t* id, const wchar_t* builtIn)>;

// Below 1 MB in whole KB, below 1 GB in MB with one decimal, else GB with two; the digits
// grouped by thousands as the language writes them ("1.234 KB", "12,3 MB" / "1,234 KB", "12.3 MB").
std::wstring SizeWords(uint64_t bytes, const StatusTexts& texts);
// "12 s", "4 min 05 s", "1 h 02 min".
std::wstring DurationWords(uint64_t seconds);

}  // namespace brv
