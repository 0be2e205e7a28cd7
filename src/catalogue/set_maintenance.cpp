/*
 * Carries out the two commands that change the catalogue by hand: deleting a listed set and taking
 * up one found on disk. Both finish their questions and checks before they touch the store, so a
 * cancelled or refused command leaves the catalogue as it was.
 */
#include "catalogue/set_maintenance.hpp"

#include <algorithm>

#include "catalogue/backup_name.hpp"
#include "catalogue/set_contents.hpp"
#include "catalogue/set_state.hpp"

namespace brv::catalogue {

bool DeleteSet(const ListRow& row, CatalogueStore& store, CatalogueDisk& disk, lang::Messages& messages) {
  if (RefuseUnavailableSet(disk, messages, row)) return false;
  if (!messages.Ask(messages.Text(kDeleteQuestion) + L"\r\n" + FolderLine(disk, messages, row.folder))) return false;
  DeleteSetFolder(disk, messages, row.folder, row.setName);
  // The entry goes even when DeleteSetFolder kept the folder; its message has then told the user
  // so.
  store.Remove(row.setName);
  return true;
}

std::optional<ListRow> SearchForSet(FolderChooser& chooser, CatalogueStore& store, CatalogueDisk& disk,
                                    lang::Messages& messages, const std::vector<ListRow>& listed) {
  std::optional<FolderChooser::Choice> choice;
  // A folder without a description file simply brings the chooser up again; only cancelling ends
  // the loop without a choice.
  do {
    choice = chooser.Choose();
    if (!choice) return std::nullopt;
  } while (!disk.FileExists(WithTrailingBackslash(choice->folder) + kInfoFileName));

  const std::wstring& setName = choice->displayName;
  if (std::any_of(listed.begin(), listed.end(), [&](const ListRow& row) { return row.setName == setName; })) {
    messages.Show(messages.Text(kAlreadyListed));
    return std::nullopt;
  }
  const BackupNameParts parts = SplitBackupName(setName, true);
  // One recognised date or time part is enough; a name that yields none of the five is refused.
  if (parts.day.empty() && parts.month.empty() && parts.year.empty() && parts.hour.empty() && parts.minute.empty()) {
    messages.Show(kBadSetNameText);
    return std::nullopt;
  }
  if (InspectSet(disk, choice->folder) != SetState::Complete) {
    messages.Show(Text(messages, kIncompleteSet, {setName}));
    return std::nullopt;
  }
  ListRow row{BackupCaption(parts), GetFolderSize(disk, choice->folder, true) / 1024, choice->folder, setName};
  // The store gets the folder with a trailing backslash, while the returned row keeps it as
  // chosen.
  store.Write(setName, WithTrailingBackslash(choice->folder));
  return row;
}

}  // namespace brv::catalogue
