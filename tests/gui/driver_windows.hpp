#pragma once
// brvdriver's lookup of the program's windows and controls by the names they carry (the
// "BrvName" property holds a global atom with the name), and its output.
#include <windows.h>

#include <string>

namespace brvdriver {

HWND FindTopLevel(const std::wstring& name);
HWND FindControl(HWND window, const std::wstring& name);
// The name a window or control of the program carries; empty for any other window.
std::wstring NameOf(HWND hwnd);
// One line on standard output, in UTF-8 so that the test scripts can compare umlauts.
void Print(const std::wstring& text);

}  // namespace brvdriver
