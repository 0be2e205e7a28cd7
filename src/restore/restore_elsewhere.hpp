#pragma once
// A restore into an empty folder of the user's choice: each part into a subfolder named for it
// and the registry export as a file beside them, with the installation and the registry left
// alone.
#include <optional>
#include <string>
#include <vector>

#include "restore/restore_parts.hpp"
#include "restore/restore_plan.hpp"

namespace brv::catalogue {

inline constexpr MessageText kChooseEmptyFolder{
    L"ELSEWHERE_CHOOSE", L"Einen leeren Ordner w\u00e4hlen, in den das Backup wiederhergestellt wird"};
inline constexpr MessageText kFolderNotEmpty{
    L"ELSEWHERE_NOT_EMPTY", L"Der Ordner %s ist nicht leer. Bitte einen leeren Ordner w\u00e4hlen."};
inline constexpr MessageText kRestoredInto{
    L"ELSEWHERE_DONE",
    L"Das Backup wurde in %s wiederhergestellt. Die Installation von The Bat! und die Registry sind "
    L"unver\u00e4ndert."};
inline constexpr MessageText kRegistryNotCopied{L"ELSEWHERE_REG_FAILED",
                                                L"Die Registrydaten lie\u00dfen sich nicht nach %s kopieren."};
inline constexpr MessageText kOpenInExplorer{L"ELSEWHERE_OPEN", L"Den Ordner im Explorer \u00f6ffnen?"};

// The subfolder a part goes into.
std::wstring PartFolderName(RestorePart part);

// Asks for an empty folder until the user chooses one or cancels; the folder without its
// trailing backslash.
std::optional<std::wstring> ChooseEmptyFolder(FolderChooser& chooser, RestoreDisk& disk, CatalogueMessages& messages);

// Each step then writes a new subfolder of `folder` whole.
void PointStepsInto(std::vector<RestoreStep>& steps, const std::wstring& folder);

// Puts the checked bytes of the set's registry export into `folder` as a file of the export's
// name, through a folder only administrators can write, so no name prepared by someone else is
// written through. Empty when it worked, else the line that says it did not.
std::wstring CopyRegistryExport(RestoreDisk& disk, const std::wstring& folder, const std::string& bytes,
                                const CatalogueMessages& messages);

}  // namespace brv::catalogue
