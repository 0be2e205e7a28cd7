#pragma once
// The check command's archives, read by the main window's archive component.
#include <functional>

#include "restore/set_check.hpp"

namespace brv::zip {
class TZipArchiver;
}

namespace brv::catalogue {

class ZipCheckArchives : public CheckArchives {
 public:
  // `archiver` keeps the program's settings and progress handlers; `cancelRequested` tells
  // after the test whether it was cancelled.
  ZipCheckArchives(zip::TZipArchiver& archiver, std::function<bool()> cancelRequested)
      : archiver_(archiver), cancelRequested_(std::move(cancelRequested)) {}

  ArchiveTestResult TestEveryMember(const std::wstring& archive) override;

 private:
  zip::TZipArchiver& archiver_;
  std::function<bool()> cancelRequested_;
};

}  // namespace brv::catalogue
