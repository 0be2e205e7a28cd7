/*
 * Judges and compares paths as text alone, without asking the disk. RootLength finds where the
 * drive or share part ends, and the other public functions build on it, directly or through one
 * another. Comparisons use the form that ComparablePath makes, while results meant for use, as
 * from ParentFolder and ReplaceLeadingFolder, keep the spelling they were given.
 */
#include "common/path_rules.hpp"

#include <algorithm>
#include <cwctype>

namespace brv {

namespace {

bool IsSep(wchar_t c) { return c == L'\\' || c == L'/'; }

// Stops at one character, so a lone "/" survives, but "C:\" becomes "C:".
std::wstring WithoutTrailingSeparators(std::wstring path) {
  while (path.size() > 1 && IsSep(path.back())) path.pop_back();
  return path;
}

}  // namespace

// Counts the characters of the root, including the separator that ends it: 3 for "C:\x", 2 for
// "C:x", 12 for "\\srv\share\x", 1 for "\x" and 0 for "x".
size_t RootLength(const std::wstring& path) {
  if (path.size() >= 2 && path[1] == L':' && std::iswalpha(path[0])) return path.size() > 2 && IsSep(path[2]) ? 3 : 2;
  if (path.size() >= 2 && IsSep(path[0]) && IsSep(path[1])) {
    const size_t server = path.find_first_of(L"\\/", 2);
    const size_t share = server == std::wstring::npos ? std::wstring::npos : path.find_first_of(L"\\/", server + 1);
    // With no separator after the share name, the whole path is root.
    return share == std::wstring::npos ? path.size() : share + 1;
  }
  if (!path.empty() && IsSep(path[0])) return 1;
  return 0;
}

// Gives one spelling for comparing: upper case, backslashes, and no dots or blanks at the end of a
// name. "c:/Windows. /x" becomes "C:\WINDOWS\X". The root itself is never trimmed of dots or
// blanks.
std::wstring ComparablePath(const std::wstring& path) {
  std::wstring out;
  out.reserve(path.size());
  const size_t root = RootLength(path);
  for (size_t i = 0; i < path.size(); ++i) {
    const wchar_t c = IsSep(path[i]) ? L'\\' : static_cast<wchar_t>(std::towupper(path[i]));
    if (c == L'\\' && i >= root) {
      // The system opens "Windows. " as "Windows".
      while (!out.empty() && out.size() > root && (out.back() == L'.' || out.back() == L' ')) out.pop_back();
    }
    out += c;
  }
  while (out.size() > root && (out.back() == L'.' || out.back() == L' ')) out.pop_back();
  return WithoutTrailingSeparators(out);
}

bool IsSameOrInside(const std::wstring& inner, const std::wstring& outer) {
  const std::wstring a = ComparablePath(inner), b = ComparablePath(outer);
  if (b.empty() || a.size() < b.size() || a.compare(0, b.size(), b) != 0) return false;
  // A common beginning is not enough: "C:\DATABASE" starts with "C:\DATA", but the next character
  // is "B" and not a separator, so it is not inside. An outer path that is a lone separator
  // already ends in one and needs no further test.
  return a.size() == b.size() || b.back() == L'\\' || a[b.size()] == L'\\';
}

bool IsFullPath(const std::wstring& path) {
  // Refuses the "\\?\" and "\\.\" prefixes, which would otherwise be measured as a server name.
  if (path.size() >= 4 && IsSep(path[0]) && IsSep(path[1]) && (path[2] == L'?' || path[2] == L'.') && IsSep(path[3]))
    return false;
  const size_t root = RootLength(path);
  // A root of 3 means that a separator follows the colon; "C:x" has a root of 2 and depends on the
  // drive's current folder.
  const bool drive = root == 3 && path[1] == L':';
  const bool share = root > 3 && IsSep(path[0]);
#ifdef _WIN32
  if (!drive && !share) return false;
#else
  // Elsewhere a path from "/" is complete as well.
  const bool posix = root == 1 && path[0] == L'/';
  if (!drive && !share && !posix) return false;
#endif
  if (share) {
    // "\\server\share" needs both names.
    const size_t server = path.find_first_of(L"\\/", 2);
    // Catches a missing server name, no separator after the server, and nothing or another
    // separator where the share name should start.
    if (server == 2 || server == std::wstring::npos || server + 1 >= path.size() || IsSep(path[server + 1])) return false;
  }
  size_t start = root;
  // Refuses "C:\a\..\b" at its second name, since such a path leads elsewhere than its text
  // suggests. The last name sets `end` to the path's size, so `start` then passes it and the loop
  // ends.
  while (start <= path.size()) {
    size_t end = path.find_first_of(L"\\/", start);
    if (end == std::wstring::npos) end = path.size();
    const std::wstring name = path.substr(start, end - start);
    if (name == L"." || name == L"..") return false;
    start = end + 1;
  }
  return true;
}

// Tests each name after the root, not just the last, so a device name used as a folder is found
// too.
bool NamesDevice(const std::wstring& path) {
  static const wchar_t* const kDevices[] = {L"con", L"prn", L"aux", L"nul", L"conin$", L"conout$"};
  size_t start = RootLength(path);
  while (start < path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSep(path[end])) ++end;
    // The system drops an extension and trailing blanks before it compares a device name.
    std::wstring name = path.substr(start, end - start);
    // "NUL .txt" is cut to "NUL " here and to "NUL" below. Without a dot, find gives npos and
    // substr keeps the whole name.
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && name.back() == L' ') name.pop_back();
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
    for (const wchar_t* device : kDevices)
      if (name == device) return true;
    // COM1 to COM9 and LPT1 to LPT9, with the superscript digits the system also accepts.
    if (name.size() == 4 && (name.compare(0, 3, L"com") == 0 || name.compare(0, 3, L"lpt") == 0) &&
        ((name[3] >= L'1' && name[3] <= L'9') || name[3] == L'\u00b9' || name[3] == L'\u00b2' ||
         name[3] == L'\u00b3'))
      return true;
    start = end + 1;
  }
  return false;
}

bool IsRoot(const std::wstring& path) {
  const std::wstring trimmed = WithoutTrailingSeparators(path);
  const size_t root = RootLength(trimmed);
  // Trimming turns "C:\" into "C:", whose root of 2 covers it all. An empty path has a root of 0
  // and is not a root.
  return root > 0 && root >= trimmed.size();
}

std::wstring ParentFolder(const std::wstring& folder) {
  std::wstring path = folder;
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  const size_t root = RootLength(path);
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos || path.size() <= root || slash + 1 >= path.size()) return {};
  // "C:\a\b" gives "C:\a". For "C:\a" the last separator belongs to the root, so the root is
  // returned with it, as "C:\" and not "C:".
  return slash < root ? path.substr(0, root) : path.substr(0, slash);
}

std::optional<std::wstring> ReplaceLeadingFolder(const std::wstring& path, const std::wstring& from,
                                                 const std::wstring& to) {
  if (!IsFullPath(from) || IsRoot(from) || !IsSameOrInside(path, from)) return std::nullopt;
  // As many names of `path` as `from` has after its root; what follows is kept as written.
  const std::wstring folder = ComparablePath(from);
  const size_t root = RootLength(folder);
  // Names are counted because lengths can differ: ComparablePath may have shortened `from`. Moving
  // "C:\Old\Mail" from "c:\old" to "D:\New" counts one name, steps over "Old" and appends "\Mail",
  // giving "D:\New\Mail".
  const size_t names = static_cast<size_t>(std::count(folder.begin() + static_cast<std::ptrdiff_t>(root), folder.end(), L'\\')) + 1;
  size_t at = RootLength(path);
  for (size_t n = 0; n < names; ++n) {
    while (at < path.size() && IsSep(path[at])) ++at;
    while (at < path.size() && !IsSep(path[at])) ++at;
  }
  return WithoutTrailingSeparators(to) + path.substr(at);
}

}  // namespace brv
