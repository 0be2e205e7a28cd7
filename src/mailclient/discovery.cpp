/*
 * Turns the string values of one registry key into two optional folders. The registry and the
 * environment arrive as callables, and only the working directory is expanded.
 */
#include "mailclient/discovery.hpp"

namespace brv::mailclient {

std::wstring ExpandWorkingDirectory(const std::wstring& text, const EnvironmentLookup& environment) {
  const auto open = text.find(L'%');
  if (open == std::wstring::npos) return text;
  const auto close = text.find(L'%', open + 1);
  // A lone % leaves the name empty; the pattern is then %%, which such a text cannot contain, so
  // it comes back unchanged.
  const std::wstring name = close == std::wstring::npos ? std::wstring() : text.substr(open + 1, close - open - 1);
  const std::wstring value = name.empty() ? std::wstring() : environment(name);
  const std::wstring pattern = L"%" + name + L"%";

  std::wstring result;
  std::size_t from = 0;
  for (auto at = text.find(pattern); at != std::wstring::npos; at = text.find(pattern, from)) {
    result.append(text, from, at - from);
    result += value;
    // Searching resumes behind the match in the source text, so a % inside the inserted value is
    // not expanded again.
    from = at + pattern.size();
  }
  result.append(text, from, std::wstring::npos);
  return result;
}

DiscoveredFolders DiscoverFolders(const ValueLookup& values, const EnvironmentLookup& environment) {
  DiscoveredFolders found;
  if (!values) return found;
  found.programDir = values(kProgramDirValue);
  if (!found.programDir) found.programDir = values(kProgramDir64Value);
  if (auto working = values(kWorkingDirectoryValue)) {
    found.mailDir = ExpandWorkingDirectory(*working, environment);
  }
  return found;
}

}  // namespace brv::mailclient
