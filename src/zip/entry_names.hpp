#pragma once
// Which stored names the engine writes out when extracting.
#include <string>
#include <vector>

namespace brv::zip {

// A name that stays below the base folder: no drive, root, server, "..", or component that
// Windows would shorten to ".." or to nothing, and at least one component.
bool IsAcceptableEntryName(const std::wstring& name);

// True when the stored name lies below the stored folder, compared name by name as Windows
// compares them: "Inbox\a" is inside "inbox", "Inbox2\a" is not.
bool IsInsideEntryFolder(const std::wstring& name, const std::wstring& folder);

// A stored folder, to be compared with every name of an archive without a string made per
// name. Empty and "." names are skipped, as when a member is written out.
class EntryFolder {
 public:
  explicit EntryFolder(const std::wstring& folder);
  bool Contains(const std::wstring& name) const;

 private:
  std::vector<std::wstring> parts_;  // upper case, without trailing dots and blanks
};

// The names of a stored path without empty and "." ones.
size_t EntryComponentCount(const std::wstring& name);

}  // namespace brv::zip
