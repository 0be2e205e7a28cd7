#include "catalogue/backup_list.hpp"

#include "backup/operation_guard.hpp"
#include "catalogue/half_written_sets.hpp"
#include "catalogue/set_contents.hpp"
#include "catalogue/set_state.hpp"
#include "common/set_layout.hpp"

namespace brv::catalogue {

namespace {

bool AskToDelete(CatalogueDisk& disk, lang::Messages& messages, const std::wstring& setName,
                 const std::wstring& folder) {
  return messages.Ask(Text(messages, kDamagedSet, {setName}) + L"\r\n" + FolderLine(disk, messages, folder));
}

// The rows of `entries`, dropping what has vanished and offering what is damaged for deletion.
std::vector<ListRow> ListedRows(CatalogueStore& store, CatalogueDisk& disk, lang::Messages& messages,
                                const std::vector<std::pair<std::wstring, std::wstring>>& entries) {
  std::vector<ListRow> rows;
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
  return rows;
}

}  // namespace

std::vector<ListRow> ReadBackupList(CatalogueStore& store, CatalogueDisk& disk, lang::Messages& messages) {
  return ListedRows(store, disk, messages, store.Entries());
}

std::vector<ListRow> ReadBackupList(CatalogueStore& store, CatalogueDisk& disk, lang::Messages& messages,
                                    const std::wstring& standardFolder, const backup::OperationSlot& operations) {
  const std::vector<std::pair<std::wstring, std::wstring>> entries = store.Entries();
  std::vector<ListRow> rows = ListedRows(store, disk, messages, entries);
  if (operations.Busy() || operations.BusyElsewhere()) return rows;
  for (const HalfWrittenSet& half : FindHalfWrittenSets(disk, standardFolder, entries))
    if (AskToDelete(disk, messages, half.name, half.folder)) DeleteSetFolder(disk, messages, half.folder, half.name);
  return rows;
}

}  // namespace brv::catalogue
