#include "backup/source_size.hpp"

#include <vector>

namespace brv::backup {

uint64_t SourceTreeBytes(zip::IFileSystem& files, const std::wstring& folder) {
  uint64_t total = 0;
  // A list of folders still to visit rather than recursion: mail stores nest deep.
  std::vector<std::wstring> pending{folder};
  while (!pending.empty()) {
    const std::wstring current = std::move(pending.back());
    pending.pop_back();
    const auto entries = files.List(current);
    if (!entries) continue;
    for (const zip::FileInfo& entry : *entries) {
      if (entry.attributes & zip::attr::kFolder) {
        if (!(entry.attributes & zip::attr::kReparsePoint)) pending.push_back(zip::JoinPath(current, entry.name));
      } else {
        total += entry.size;
      }
    }
  }
  return total;
}

}  // namespace brv::backup
