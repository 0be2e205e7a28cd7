#pragma once
// A backup set on disk, in one place: the set's name, the names of its files, the keys of its
// description file and the section of the catalogue. Everything that writes or reads a set
// takes these names from here, so the backup, the list, the check and the restore agree.
#include <optional>
#include <string>

#include "common/wall_clock_time.hpp"

namespace brv {

// The description file: which folder each archive came from, and so where the restore puts it.
inline constexpr wchar_t kDescriptionFileName[] = L"bck_info.dat";
// The description's one section; the settings file's main section has the same name.
inline constexpr wchar_t kDescriptionSection[] = L"INFOS";
// Written when a run reaches the registry step; a description without it belongs to a run that
// never ended.
inline constexpr wchar_t kRegistryStepKey[] = L"TB_Reg";
// The value a reader's default takes; a key holding it counts as absent.
inline constexpr wchar_t kNoFolder[] = L"error";

// The export of The Bat!'s registry branch in a set, and the name the export proposes.
inline constexpr wchar_t kRegistryExportName[] = L"TheBat!.reg";

// Section of the settings file that lists every completed set: set name = set folder.
inline constexpr wchar_t kCatalogueSection[] = L"BCK";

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

// The source whose folder `descriptionKey` names; nullopt for any other key.
std::optional<BackupSource> SourceOfDescriptionKey(const std::wstring& descriptionKey);

// "DD_MM_YYYY#hh_nn_ss": 19 characters of digits, "_" and "#", the same under every locale.
std::wstring SetName(const WallClockTime& time);

// The base folder, a backslash when it has none, the set name and a trailing backslash.
std::wstring SetFolder(const std::wstring& baseFolder, const std::wstring& setName);

// The date parts of a set name such as 14_12_2025#10_48_05.
struct BackupNameParts {
  std::wstring day, month, year, hour, minute, second;
};

// Separators are searched from the left; a missing one leaves its part empty and the rest whole.
// With `trim`, day to minute lose leading and trailing characters up to code 32. Names that a
// user picked are shown this way, whatever their form.
BackupNameParts SplitBackupName(const std::wstring& name, bool trim);

// "day.month.year hour:minute:second", the list's caption of a set.
std::wstring BackupCaption(const BackupNameParts& parts);

// The fields of a name in exactly the form SetName writes, digits in every place, so that one
// time has one name; nullopt for any other name. The values are not checked against the
// calendar: each reader says which it accepts.
std::optional<WallClockTime> ParseSetName(const std::wstring& name);

}  // namespace brv
