#include "zip/entry_names.hpp"

#include <cwctype>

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
  return EntryFolder(folder).Contains(name);
}

namespace {

// The next name of a stored path from `at`, without empty and "." names; false at the end.
bool NextComponent(const std::wstring& path, size_t& at, size_t& start, size_t& length) {
  while (at <= path.size()) {
    size_t end = path.find_first_of(L"/\\", at);
    if (end == std::wstring::npos) end = path.size();
    start = at;
    length = end - at;
    at = end + 1;
    if (length && !(length == 1 && path[start] == L'.')) return true;
  }
  return false;
}

// Without the trailing dots and blanks that the system drops when it opens a name.
size_t TrimmedLength(const std::wstring& path, size_t start, size_t length) {
  while (length && (path[start + length - 1] == L'.' || path[start + length - 1] == L' ')) --length;
  return length;
}

}  // namespace

EntryFolder::EntryFolder(const std::wstring& folder) {
  size_t at = 0, start = 0, length = 0;
  while (NextComponent(folder, at, start, length)) {
    std::wstring part = folder.substr(start, TrimmedLength(folder, start, length));
    for (wchar_t& c : part) c = static_cast<wchar_t>(std::towupper(c));
    parts_.push_back(std::move(part));
  }
}

bool EntryFolder::Contains(const std::wstring& name) const {
  if (parts_.empty()) return false;
  size_t at = 0, start = 0, length = 0;
  for (const std::wstring& part : parts_) {
    if (!NextComponent(name, at, start, length)) return false;
    length = TrimmedLength(name, start, length);
    if (length != part.size()) return false;
    for (size_t i = 0; i < length; ++i)
      if (static_cast<wchar_t>(std::towupper(name[start + i])) != part[i]) return false;
  }
  // Something must lie below it: the folder's own entry is not inside it.
  return NextComponent(name, at, start, length);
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
