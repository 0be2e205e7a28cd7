#pragma once
// A folder of the elevated program's own inside a folder that other processes of the user can
// write to (TEMP): made anew under a name nobody had, open only to administrators and the system,
// so no other process can put a link into it. Removed with its content when the object goes.
#include <string>

namespace brv::win {

class PrivateFolder {
 public:
  // Creates "<prefix><number>" in `parent` (given with or without a trailing backslash); throws
  // WinError when no such folder can be made.
  PrivateFolder(const std::wstring& parent, const std::wstring& prefix);
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // With a trailing backslash.
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
};

}  // namespace brv::win
