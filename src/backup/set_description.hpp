#pragma once
// The description file bck_info.dat of a backup set: which folder each archive came from,
// and so where the restore puts it back.
#include <optional>
#include <string>

#include "common/set_layout.hpp"
#include "ini/settings_file.hpp"

namespace brv {

class SetDescription {
 public:
  // Opens bck_info.dat in the set folder; nothing is created before the first write.
  SetDescription(const std::wstring& setFolder, FileStore& files);

  const std::wstring& path() const { return file_.path(); }

  // Written right after the source's archive has been closed.
  void RecordSource(BackupSource source, const std::wstring& folder);
  // Written when the run reaches the registry step, also when the export fails.
  void RecordRegistryStep();

  // The folder the source's archive came from; nullopt when the key is missing, holds "error",
  // or is empty (an empty path would name the current folder as the restore target).
  std::optional<std::wstring> SourceFolder(BackupSource source) const;

 private:
  SettingsFile file_;
};

}  // namespace brv
