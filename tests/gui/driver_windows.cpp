/*
 * Looks windows up by running one callback over the system's enumeration, comparing the name
 * behind each window's property with the one sought, and writes text out as UTF-8 lines.
 */
#include "driver_windows.hpp"

#include <cstdio>
#include <cwchar>

namespace brvdriver {

std::wstring NameOf(HWND hwnd) {
  // The property's value is the atom itself, not a pointer; 0 means the window has no such
  // property.
  auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(::GetPropW(hwnd, L"BrvName")));
  if (!atom) return {};
  wchar_t name[256] = {};
  ::GlobalGetAtomNameW(atom, name, 256);
  return name;
}

namespace {

struct Search {
  std::wstring name;
  HWND found = nullptr;
};

BOOL CALLBACK MatchName(HWND hwnd, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  if (_wcsicmp(NameOf(hwnd).c_str(), s->name.c_str()) != 0) return TRUE;
  // The first match wins, as returning FALSE ends the enumeration.
  s->found = hwnd;
  return FALSE;
}

}  // namespace

HWND FindTopLevel(const std::wstring& name) {
  Search search{name};
  ::EnumWindows(MatchName, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindControl(HWND window, const std::wstring& name) {
  Search search{name};
  ::EnumChildWindows(window, MatchName, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void Print(const std::wstring& text) {
  // With -1 the size includes the terminating zero: "ü" gives 3.
  int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
  std::printf("%s\n", bytes.c_str());
}

}  // namespace brvdriver
