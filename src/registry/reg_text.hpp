#pragma once
// The text of .reg files: decoding the system tool's export and building the small file that
// holds only The Bat!'s registration value.
#include <string>
#include <string_view>
#include <vector>

namespace brv::registry {

// A byte-order mark picks UTF-8, UTF-16 LE or UTF-16 BE; text without one is in the ANSI code page.
std::wstring DecodeRegText(std::string_view bytes);

// Lines split at CR LF, CR or LF; a break at the very end starts no further line.
std::vector<std::wstring> SplitLines(std::wstring_view text);

// The lines of every "RegistrationBlock" value, in file order, each with the continuation
// lines (ended by a backslash before them) that belong to it, so the value stays whole.
std::vector<std::wstring> KeepRegistrationLines(const std::vector<std::wstring>& lines);

// "REGEDIT4", an empty line, The Bat!'s key and the kept lines, each ended by CR LF, in the
// ANSI code page without a byte-order mark.
std::string BuildRegistrationFile(const std::vector<std::wstring>& keptLines);

// One argument of a command line, quoted so that the started program reads it back unchanged
// whatever it holds (blanks, quotes, trailing backslashes, "%", "^", "&", "!").
std::wstring QuoteArgument(const std::wstring& argument);

}  // namespace brv::registry
