#pragma once
// A restore into an empty folder of the user's choice: each part into a subfolder named for it
// and the registry export as a file beside them, with the installation and the registry left
// alone.
#include <optional>
#include <string>
#include <vector>

#include "restore/restore_messages.hpp"
#include "restore/restore_parts.hpp"
#include "restore/restore_plan.hpp"

namespace brv::catalogue {

inline constexpr const lang::Message& kChooseEmptyFolder = RestoreMsg(L"ELSEWHERE_CHOOSE");
inline constexpr const lang::Message& kFolderNotEmpty = RestoreMsg(L"ELSEWHERE_NOT_EMPTY");
inline constexpr const lang::Message& kRestoredInto = RestoreMsg(L"ELSEWHERE_DONE");
inline constexpr const lang::Message& kRegistryNotCopied = RestoreMsg(L"ELSEWHERE_REG_FAILED");
inline constexpr const lang::Message& kOpenInExplorer = RestoreMsg(L"ELSEWHERE_OPEN");

// The subfolder a part goes into.
std::wstring PartFolderName(RestorePart part);

// Asks for an empty folder until the user chooses one or cancels; the folder without its
// trailing backslash.
std::optional<std::wstring> ChooseEmptyFolder(FolderChooser& chooser, RestoreDisk& disk, lang::Messages& messages);

// Each step then writes a new subfolder of `folder` whole.
void PointStepsInto(std::vector<RestoreStep>& steps, const std::wstring& folder);

// Puts the checked bytes of the set's registry export into `folder` as a file of the export's
// name, through a folder only administrators can write, so no name prepared by someone else is
// written through. Empty when it worked, else the line that says it did not.
std::wstring CopyRegistryExport(RestoreDisk& disk, const std::wstring& folder, const std::string& bytes,
                                const lang::Messages& messages);

}  // namespace brv::catalogue
