#pragma once
// The choice of folders of the mail archive: a small modal window with the archive's accounts
// and their folders as a tree with tick boxes and sizes.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "restore/mail_folders.hpp"

namespace brv::catalogue {

inline constexpr wchar_t kFoldersDialogName[] = L"restore_folders_form";

// Shows `tree` with the folders of `picked` ticked; the ticked folders when the user applies
// the choice (none: the whole mail folder), or nullopt when the choice is left as it was.
std::optional<std::vector<std::wstring>> ChooseMailFolders(HWND owner, const lang::Messages& messages,
                                                           const std::vector<MailFolderNode>& tree,
                                                           const std::vector<std::wstring>& picked);

}  // namespace brv::catalogue
