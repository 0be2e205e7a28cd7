#pragma once
// A backup set on disk: a folder named by the local time of its run, holding one archive per
// source folder, the registry export and the description file bck_info.dat.
#include <string>

#include "common/wall_clock_time.hpp"

namespace brv {

class SettingsFile;

inline constexpr wchar_t kDescriptionFileName[] = L"bck_info.dat";
inline constexpr wchar_t kRegistryExportName[] = L"TheBat!.reg";
// Section of the settings file that lists every completed set: set name = set folder.
inline constexpr wchar_t kCatalogueSection[] = L"BCK";

WallClockTime CurrentLocalTime();

// "DD_MM_YYYY#hh_nn_ss": 19 characters of digits, "_" and "#", the same under every locale.
std::wstring SetName(const WallClockTime& time);

// The base folder, a backslash when it has none, the set name and a trailing backslash.
std::wstring SetFolder(const std::wstring& baseFolder, const std::wstring& setName);

// Records a completed set in the catalogue; the folder is stored with its trailing backslash.
void RecordSetInCatalogue(SettingsFile& settings, const std::wstring& setName, const std::wstring& setFolder);

}  // namespace brv
