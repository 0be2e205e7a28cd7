#include "backup/win/space_probe.hpp"

#include <windows.h>

#include "backup/source_size.hpp"
#include "common/path_rules.hpp"
#include "history/run_history.hpp"
#include "history/win/windows_history_file.hpp"
#include "zip/file_system.hpp"

namespace brv::backup {

std::optional<uint64_t> SystemSpaceProbe::FreeBytes(const std::wstring& folder) {
  std::wstring path = zip::ExtendedLengthPath(folder);
  if (!path.empty()) path = CheckPfadEnd(path);
  // The bytes free to this user, so that quotas count.
  ULARGE_INTEGER available{}, total{}, free{};
  if (!::GetDiskFreeSpaceExW(path.c_str(), &available, &total, &free)) return std::nullopt;
  return available.QuadPart;
}

uint64_t SystemSpaceProbe::FolderBytes(const std::wstring& folder) {
  return SourceTreeBytes(zip::PlatformFileSystem(), zip::ExtendedLengthPath(folder));
}

std::optional<PreviousRatio> SystemSpaceProbe::LastRatio() {
  if (historyFile_.empty()) return std::nullopt;
  history::WindowsHistoryFiles files;
  const history::RunHistory history(files, historyFile_);
  const std::optional<history::RunEntry> last = history.LastMatching([](const history::RunEntry& entry) {
    const bool backup = entry.kind == history::RunKind::Manual || entry.kind == history::RunKind::Daily ||
                        entry.kind == history::RunKind::CatchUp;
    return backup && entry.outcome == history::RunOutcome::Completed && entry.bytesRead > 0;
  });
  if (!last) return std::nullopt;
  return PreviousRatio{last->bytesRead, last->bytesWritten};
}

}  // namespace brv::backup
