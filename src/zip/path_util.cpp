#include <string_view>
#include <vector>

#include "common/path_rules.hpp"
#include "zip/file_system.hpp"

namespace brv::zip {

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
  if (folder.empty()) return name;
  if (IsPathSep(folder.back())) return folder + name;
  return folder + kPathSep + name;
}

bool IsAbsolutePath(const std::wstring& path) {
#ifdef _WIN32
  // A drive without a separator after it, as in "C:x", does not count as absolute.
  if (path.size() >= 2 && path[1] == L':') return path.size() >= 3 && IsPathSep(path[2]);
  return path.size() >= 2 && IsPathSep(path[0]) && IsPathSep(path[1]);
#else
  return !path.empty() && path[0] == L'/';
#endif
}

std::wstring MakeAbsolutePath(const std::wstring& path, const std::wstring& base) {
  std::wstring full = IsAbsolutePath(path) ? path : JoinPath(base, path);
#ifdef _WIN32
  // Keep the root ("C:\", "\\server\share\", "\\?\UNC\server\share\") as it is.
  const size_t rootLen = RootLength(full);
  std::wstring root = full.substr(0, std::min(rootLen, full.size()));
  for (auto& c : root) if (c == L'/') c = L'\\';
  if (!root.empty() && root.back() != L'\\') root += L'\\';
#else
  size_t rootLen = 1;
  std::wstring root = L"/";
#endif
  // The components are views into `full`; the result is built in one piece.
  std::vector<std::wstring_view> parts;
  const std::wstring_view rest = std::wstring_view(full).substr(std::min(rootLen, full.size()));
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = start;
    while (end < rest.size() && !IsPathSep(rest[end])) ++end;
    const std::wstring_view part = rest.substr(start, end - start);
    if (part == L"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != L".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::wstring out = root;
  out.reserve(root.size() + rest.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += kPathSep;
    out += parts[i];
  }
  return out;
}

}  // namespace brv::zip
