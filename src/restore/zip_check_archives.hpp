#pragma once
// The check command's archives, read by the main window's archive component.
#include <functional>
#include <string>
#include <vector>

namespace brv::zip {
class TZipArchiver;
}

namespace brv::catalogue {

struct DamagedMember {
  std::wstring name;    // as stored in the archive
  std::wstring reason;  // the engine's text
};

struct ArchiveTestResult {
  std::vector<DamagedMember> damaged;  // every member that failed, in archive order
  bool cancelled = false;
  std::vector<std::wstring> members;  // every member's name, a folder's with its trailing "/"
};

class ZipCheckArchives {
 public:
  // `archiver` keeps the program's settings and progress handlers; `cancelRequested` tells
  // after the test whether it was cancelled.
  ZipCheckArchives(zip::TZipArchiver& archiver, std::function<bool()> cancelRequested)
      : archiver_(archiver), cancelRequested_(std::move(cancelRequested)) {}

  // Reads every member of the archive and compares it with its checksum, going on after a
  // failure; throws ArchiveError when the archive cannot be opened at all.
  ArchiveTestResult TestEveryMember(const std::wstring& archive);

 private:
  zip::TZipArchiver& archiver_;
  std::function<bool()> cancelRequested_;
};

}  // namespace brv::catalogue
