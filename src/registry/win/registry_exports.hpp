#pragma once
// The two exports of the "Registry sichern" menu: the whole branch, or the registration only.
#include <optional>
#include <string>

#include "common/set_layout.hpp"

namespace brv::registry {

// What the exports need from the main window.
class ExportDialogs {
 public:
  virtual ~ExportDialogs() = default;
  // The save dialog with `proposedName`; empty when the user cancels.
  virtual std::optional<std::wstring> AskTargetFile(const std::wstring& proposedName) = 0;
  // MSG_32 in a plain message box.
  virtual void ShowNotInstalled() = 0;
  // One of the fixed English result texts, in a confirmation box with only an OK button.
  virtual void ShowResult(const std::wstring& text) = 0;
};

inline constexpr wchar_t kRegistrationFileName[] = L"TheBat!_Key.reg";
inline constexpr wchar_t kTemporaryExportName[] = L"tmp_thebat.reg";
// The temporary export lies in a new folder of this name and a number inside TEMP.
inline constexpr wchar_t kTemporaryExportFolderPrefix[] = L"brv-export-";
inline constexpr wchar_t kExportDone[] = L"Registry successfully backed up.";
inline constexpr wchar_t kBranchExportFailed[] = L"Can't backup TheBat!.reg";
inline constexpr wchar_t kRegistrationExportFailed[] = L"Can't backup TheBat!_Key.reg";

// RegBckClick: the whole branch into a file of the user's choice.
void ExportWholeBranch(ExportDialogs& dialogs);

// KeyBckClick: only the RegistrationBlock lines, through a temporary export in a private folder
// in TEMP that is removed again in every case. A failed export is reported; errors while
// filtering reach the caller after the report.
void ExportRegistrationOnly(ExportDialogs& dialogs);

// The TEMP folder, where the temporary export's private folder is made.
std::wstring TemporaryExportParent();

}  // namespace brv::registry
