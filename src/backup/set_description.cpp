/*
 * Reads and writes the description file in a set folder. A fixed table gives the archive names and
 * the key for a source; recording and lookup both take the key from there, so a restore finds the
 * folder under the name the run used.
 */
#include "backup/set_description.hpp"

#include "backup/set_layout.hpp"

namespace brv {

const SourceFileNames& FileNamesOf(BackupSource source) {
  // Static, because callers get a reference that has to outlive the call.
  static const SourceFileNames mail{L"TB_Mails.zip", L"TB_Mails.tbz", L"TB_Mail_Dir"};
  static const SourceFileNames program{L"TB_Prog.zip", L"TB_Prog.tbz", L"TB_Prog_Dir"};
  static const SourceFileNames variable{L"Variable_Data.zip", L"Variable_Data.tbz", L"Variable_Dir"};
  switch (source) {
    case BackupSource::mail:
      return mail;
    case BackupSource::program:
      return program;
    case BackupSource::variable:
      break;
  }
  return variable;
}

static std::wstring DescriptionPath(std::wstring setFolder) {
  if (setFolder.empty() || setFolder.back() != L'\\') setFolder += L'\\';
  return setFolder + kDescriptionFileName;
}

SetDescription::SetDescription(const std::wstring& setFolder, FileStore& files)
    : file_(DescriptionPath(setFolder), files) {}

void SetDescription::RecordSource(BackupSource source, const std::wstring& folder) {
  file_.WriteString(kDescriptionSection, FileNamesOf(source).descriptionKey, folder);
}

void SetDescription::RecordRegistryStep() {
  file_.WriteString(kDescriptionSection, kRegistryStepKey, kRegistryExportName);
}

std::optional<std::wstring> SetDescription::SourceFolder(BackupSource source) const {
  // With kNoFolder as the default, a missing key and a stored "error" take the same way out.
  std::wstring folder = file_.ReadString(kDescriptionSection, FileNamesOf(source).descriptionKey, kNoFolder);
  if (folder == kNoFolder || folder.empty()) return std::nullopt;
  return folder;
}

}  // namespace brv
