#pragma once
// The built-in language files: unpacked into the TEMP folder at start, removed at close.
#include <windows.h>

#include <string>

namespace brv {

// Writes the bytes of the program's own resource to `fileName`, replacing its content.
bool SaveResourceToFile(LPCWSTR resourceType, const std::wstring& resourceName, const std::wstring& fileName);

void WriteBuiltinLanguageFiles(const std::wstring& tempValue);
void DeleteLanguageFiles(const std::wstring& tempValue);

}  // namespace brv
