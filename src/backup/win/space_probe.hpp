#pragma once
// The estimate's view of the system: free space through GetDiskFreeSpaceExW, the sources'
// listing through the archive engine's file system, the last backup from the run history.
#include "backup/backup_ports.hpp"

namespace brv::backup {

class SystemSpaceProbe : public SpaceProbe {
 public:
  // `historyFile`: the run history, whose newest completed backup gives the ratio.
  explicit SystemSpaceProbe(std::wstring historyFile) : historyFile_(std::move(historyFile)) {}
  std::optional<uint64_t> FreeBytes(const std::wstring& folder) override;
  uint64_t FolderBytes(const std::wstring& folder) override;
  std::optional<PreviousRatio> LastRatio() override;

 private:
  std::wstring historyFile_;
};

}  // namespace brv::backup
