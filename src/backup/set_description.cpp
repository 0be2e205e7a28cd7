#include "backup/set_description.hpp"

#include "common/path_rules.hpp"

namespace brv {

SetDescription::SetDescription(const std::wstring& setFolder, FileStore& files)
    : file_(JoinPath(setFolder, kDescriptionFileName), files) {}

void SetDescription::RecordSource(BackupSource source, const std::wstring& folder) {
  file_.WriteString(kDescriptionSection, FileNamesOf(source).descriptionKey, folder);
}

void SetDescription::RecordRegistryStep() {
  file_.WriteString(kDescriptionSection, kRegistryStepKey, kRegistryExportName);
}

std::optional<std::wstring> SetDescription::SourceFolder(BackupSource source) const {
  std::wstring folder = file_.ReadString(kDescriptionSection, FileNamesOf(source).descriptionKey, kNoFolder);
  if (folder == kNoFolder || folder.empty()) return std::nullopt;
  return folder;
}

}  // namespace brv
