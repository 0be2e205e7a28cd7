#pragma once
// The restore's archives, read by the main window's archive component.
#include <functional>

#include "restore/restore_ports.hpp"

namespace brv::zip {
class TZipArchiver;
}

namespace brv::catalogue {

class ZipRestoreArchives : public RestoreArchives {
 public:
  // `archiver` keeps the program's settings and event handlers; only the file name and the
  // base folder change here. `cancelRequested` tells after an extraction whether it was
  // cancelled.
  ZipRestoreArchives(zip::TZipArchiver& archiver, std::function<bool()> cancelRequested)
      : archiver_(archiver), cancelRequested_(std::move(cancelRequested)) {}

  ArchiveSummary Inspect(const std::wstring& archive) override;
  Extraction Extract(const std::wstring& archive, const std::wstring& folder) override;
  ArchiveSummary InspectFolder(const std::wstring& archive, const std::wstring& inside) override;
  Extraction ExtractFolder(const std::wstring& archive, const std::wstring& inside, const std::wstring& folder) override;
  std::vector<std::pair<std::wstring, std::uint64_t>> Members(const std::wstring& archive) override;

 private:
  // `inside` empty: the whole archive.
  ArchiveSummary InspectMembers(const std::wstring& archive, const std::wstring& inside);
  Extraction ExtractMembers(const std::wstring& archive, const std::wstring& inside, const std::wstring& folder);

  zip::TZipArchiver& archiver_;
  std::function<bool()> cancelRequested_;
};

}  // namespace brv::catalogue
