#include "zip/entry_names.hpp"

#include "common/path_rules.hpp"

namespace brv::zip {
namespace {

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices in every folder on Windows, with any
// extension and trailing blanks: writing "con.txt" would write to the console, not a file.
bool IsDeviceName(const std::wstring& part) {
  std::wstring stem = part.substr(0, part.find(L'.'));
  while (!stem.empty() && stem.back() == L' ') stem.pop_back();
  for (auto& c : stem) c = static_cast<wchar_t>(c >= L'a' && c <= L'z' ? c - 32 : c);
  if (stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"NUL") return true;
  return stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
         stem[3] >= L'1' && stem[3] <= L'9';
}

}  // namespace

bool IsAcceptableEntryName(const std::wstring& name) {
  if (name.empty() || name.find(L':') != std::wstring::npos || name.find(L'\0') != std::wstring::npos) return false;
  if (name[0] == L'/' || name[0] == L'\\') return false;
  bool anyComponent = false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of(L"/\\", start);
    if (end == std::wstring::npos) end = name.size();
    const std::wstring part = name.substr(start, end - start);
    if (!part.empty() && part != L".") {
      if (part.find_first_not_of(L". ") == std::wstring::npos || IsDeviceName(part)) return false;
      anyComponent = true;
    }
    start = end + 1;
  }
  return anyComponent;
}

bool IsInsideEntryFolder(const std::wstring& name, const std::wstring& folder) {
  const std::wstring n = ComparablePath(name);
  std::wstring f = ComparablePath(folder);
  while (!f.empty() && f.back() == L'\\') f.pop_back();
  return !f.empty() && n.size() > f.size() + 1 && n.compare(0, f.size(), f) == 0 && n[f.size()] == L'\\';
}

size_t EntryComponentCount(const std::wstring& name) {
  size_t count = 0;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of(L"/\\", start);
    if (end == std::wstring::npos) end = name.size();
    const size_t length = end - start;
    if (length && !(length == 1 && name[start] == L'.')) ++count;
    start = end + 1;
  }
  return count;
}

}  // namespace brv::zip
