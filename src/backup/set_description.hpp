#pragma once
// The description file bck_info.dat of a backup set: which folder each archive came from,
// and so where the restore puts it back.
#include <optional>
#include <string>

#include "ini/settings_file.hpp"

namespace brv {

enum class BackupSource { mail, program, variable };

struct SourceFileNames {
  const wchar_t* archive;        // written by the backup run
  const wchar_t* olderArchive;   // accepted by the restore, preferred to `archive` when present
  const wchar_t* descriptionKey; // key of the source folder in bck_info.dat
};

const SourceFileNames& FileNamesOf(BackupSource source);

// The order in which a run archives the sources and records their keys.
inline constexpr BackupSource kSourcesInRunOrder[] = {BackupSource::mail, BackupSource::program,
                                                      BackupSource::variable};

inline constexpr wchar_t kDescriptionSection[] = L"INFOS";
inline constexpr wchar_t kRegistryStepKey[] = L"TB_Reg";
// The value a reader's default takes; a key holding it counts as absent.
inline constexpr wchar_t kNoFolder[] = L"error";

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
