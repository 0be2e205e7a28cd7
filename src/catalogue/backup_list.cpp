#include "catalogue/backup_list.hpp"

#include "backup/operation_guard.hpp"
#include "catalogue/backup_name.hpp"
#include "catalogue/half_written_sets.hpp"
#include "catalogue/set_contents.hpp"
#include "catalogue/set_state.hpp"

namespace brv::catalogue {

namespace {

bool AskToDelete(CatalogueDisk& disk, lang::Messages& messages, const std::wstring& setName,
                 const std::wstring& folder) {
  return messages.Ask(Text(messages, kDamagedSet, {setName}) + L"\r\n" + FolderLine(disk, messages, folder));
}

}  // namespace

std::vector<ListRow> ReadBackupList(CatalogueStore& store, CatalogueDisk& disk, lang::Messages& messages,
                                    const std::wstring& standardFolder) {
  std::vector<ListRow> rows;
  const std::vector<std::pair<std::wstring, std::wstring>> entries = store.Entries();
  for (const auto& [setName, folder] : entries) {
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
        if (AskToDelete(disk, messages, setName, folder)) {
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
  if (backup::OperationGuard::Busy() || backup::OperationGuard::BusyElsewhere()) return rows;
  for (const HalfWrittenSet& half : FindHalfWrittenSets(disk, standardFolder, entries))
    if (AskToDelete(disk, messages, half.name, half.folder)) DeleteSetFolder(disk, messages, half.folder, half.name);
  return rows;
}

}  // namespace brv::catalogue
