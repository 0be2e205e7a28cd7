#include "catalogue/backup_list.hpp"

#include "catalogue/backup_name.hpp"
#include "catalogue/set_contents.hpp"
#include "catalogue/set_state.hpp"

namespace brv::catalogue {

std::vector<ListRow> ReadBackupList(CatalogueStore& store, CatalogueDisk& disk, CatalogueMessages& messages) {
  std::vector<ListRow> rows;
  for (const auto& [setName, folder] : store.Entries()) {
    switch (InspectSet(disk, folder)) {
      case SetState::Vanished:
        store.Remove(setName);
        break;
      case SetState::Unavailable:
        // Kept and shown: backup disks are unplugged on purpose.
        rows.push_back({BackupCaption(SplitBackupName(setName, false)), 0, folder, setName, true});
        break;
      case SetState::Damaged:
      case SetState::Incomplete:
        // A set that a killed run left half-written cannot be restored either.
        if (messages.Ask(FormatMessage(messages.Text(kDamagedSetId, kDamagedSetText), {setName}) + L"\r\n" +
                         FolderLine(disk, messages, folder))) {
          DeleteSetFolder(disk, messages, folder, setName);
          store.Remove(setName);
        }
        break;
      case SetState::Complete:
        rows.push_back({BackupCaption(SplitBackupName(setName, false)),
                        GetFolderSize(disk, folder, true) / 1024, folder, setName});
        break;
    }
  }
  return rows;
}

}  // namespace brv::catalogue
