/*
 * Carries out the backup list's commands by handing the catalogue and restore functions adapters
 * for the settings file, the disk, the archiver and the windows. The constructor builds the
 * lasting adapters once, in Adapters, and the commands borrow them. Restore, check, delete and
 * keep start from the list's selected row and do nothing without one. Delete, keep and a check
 * that ran end in read_data, which reads the rows again and works out their marks anew.
 */
#include "app/win/catalogue_controller.hpp"

#include <shellapi.h>

#include "backup/operation_guard.hpp"
#include "backup/set_layout.hpp"
#include "backup/win/still_open_box.hpp"
#include "backup/win/system_ports.hpp"
#include "catalogue/backup_list.hpp"
#include "catalogue/keep_marks.hpp"
#include "catalogue/retention_preview.hpp"
#include "catalogue/retention_run.hpp"
#include "catalogue/set_contents.hpp"
#include "catalogue/set_maintenance.hpp"
#include "catalogue/settings_catalogue_store.hpp"
#include "catalogue/win/backup_list_view.hpp"
#include "ini/settings_file.hpp"
#include "registry/win/reg_tool.hpp"
#include "restore/restore_command.hpp"
#include "restore/restore_pending.hpp"
#include "restore/restore_recovery.hpp"
#include "restore/settings_check_marks.hpp"
#include "restore/win/protected_folders.hpp"
#include "restore/win/restore_parts_dialog.hpp"
#include "restore/win/windows_restore_disk.hpp"
#include "restore/zip_check_archives.hpp"
#include "restore/zip_restore_archives.hpp"
#include "ui/message_boxes.hpp"
#include "backup/set_layout.hpp"
#include "backup/win/progress_step.hpp"

namespace brv::catalogue {

namespace {

// The progress window's title between steps, as its description has it.

class Windows : public RestoreWindows {
 public:
  // p_ refers to the parts held in Adapters, so those must be built earlier and keep their
  // address. The lambda reaches the window and the language through p_ when the question is asked,
  // not when it is created.
  explicit Windows(CatalogueWindowParts& parts)
      : p_(parts), mailClient_([this](const std::wstring& text) {
          return backup::AskRetryStillOpen(p_.mainWindow.hwnd(), p_.lang, text);
        }) {}
  void ToggleBackupList() override {
    // Calling an empty std::function throws, so a callback left unset is passed over.
    if (p_.toggleBackupList) p_.toggleBackupList();
  }
  void HideBackupList() override {
    if (p_.hideBackupList) p_.hideBackupList();
  }
  backup::MailClient& MailClient() override { return mailClient_; }
  registry::ImportResult ImportRegistryText(const std::string& bytes) override {
    return registry::ImportRegistryText(bytes);
  }
  void ShowStep(const std::wstring& text) override {
    backup::ShowProgressStep(p_.progressWindow, text);
  }
  void ReturnToMainWindow() override {
    ::ShowWindow(p_.progressWindow.hwnd(), SW_HIDE);
    ::ShowWindow(p_.mainWindow.hwnd(), SW_SHOW);
  }

 private:
  CatalogueWindowParts& p_;
  backup::InstalledMailClient mailClient_;
};

}  // namespace

// Members are built in the order of their declarations, whatever the initializer list says: parts
// comes first because the adapters draw on it, and journal, disk and messages precede the two
// gates that take them. The lambdas capture this, so the struct must not move; the controller's
// unique_ptr keeps it at one address.
struct CatalogueController::Adapters {
  explicit Adapters(CatalogueWindowParts p)
      : parts(std::move(p)),
        messages(parts.lang, parts.mainWindow),
        windows(parts),
        disk(parts.settings().files()),
        archives(parts.archiver, [this] { return parts.bCancel; }),
        list([this] { return parts.mainWindow.Handle(L"bck_list"); }),
        journal(parts.settings().files(), parts.journalFile),
        askPending(journal, disk, messages, PendingRestorePolicy::Ask, kSettleInWindow),
        refusePending(journal, disk, messages, PendingRestorePolicy::Refuse, kSettleInWindow) {}

  CatalogueWindowParts parts;
  MessageBoxes messages;
  Windows windows;
  WindowsRestoreDisk disk;
  ZipRestoreArchives archives;
  BackupListView list;
  FileJournalStore journal;
  // Both gates work on the same journal, disk and messages and differ only in policy: this one
  // asks the user, the other refuses without asking.
  PendingRestoreGate askPending;
  PendingRestoreGate refusePending;
};

CatalogueController::CatalogueController(CatalogueWindowParts parts)
    : adapters_(std::make_unique<Adapters>(std::move(parts))) {
  // The handler holds a bare pointer into the heap-held Adapters, which is valid for as long as
  // the controller lives.
  adapters_->parts.mainWindow.SetNotifyHandler(
      L"bck_list", [list = &adapters_->list](NMHDR& header) { return list->OnNotify(header); });
}

// Defined here because the header only declares Adapters, and unique_ptr needs the complete type
// to delete it.
CatalogueController::~CatalogueController() = default;

// Builds the rows completely before showing them: read from the catalogue, marked where damaged,
// then marked by the retention rule, and only then moved into the list.
void CatalogueController::read_data() {
  Adapters& a = *adapters_;
  SettingsCatalogueStore store(a.parts.settings());
  // The callback is optional; without it the standard folder is an empty string.
  const std::wstring standardFolder = a.parts.standardFolder ? a.parts.standardFolder() : std::wstring();
  std::vector<ListRow> rows = ReadBackupList(store, a.disk, a.messages, standardFolder, a.parts.operations);
  SettingsCheckMarks marks(a.parts.settings());
  MarkDamagedRows(rows, marks, a.messages);
  const std::set<std::wstring> kept = ReadKeepMarks(a.parts.settings());
  const RetentionSettings rule = ReadRetentionPolicy(a.parts.settings());
  // Taken once, so that the sets due for removal and the undated sets are judged against the same
  // moment.
  const WallClockTime now = CurrentLocalTime();
  MarkRetentionRows(rows, kept,
                    SetsTheNextBackupRemoves(store, a.disk, rule, kept, ReadDamagedSetNames(a.parts.settings()),
                                             standardFolder, now),
                    UndatedSetNames(store, now), a.messages);
  a.list.Fill(std::move(rows), a.messages.Text(kUnavailableWord));
}

RestoreReport CatalogueController::restore_bck_buttonClick() {
  Adapters& a = *adapters_;
  // The selected row is copied: the list may be read anew while the restore runs.
  const ListRow* selected = a.list.Selected();
  if (!selected) return {};
  const ListRow row = *selected;
  // While an operation runs this test is skipped, and the call goes on to RestoreSet, which
  // receives the operation slot.
  if (!a.parts.operations.Busy() && RefuseUnavailableSet(a.disk, a.messages, row)) return {};
  RestorePartsDialog confirmation(a.parts.mainWindow.hwnd(), a.messages);
  // services points to confirmation, the journal, the asking gate and, below, to here. The local
  // ones must stay in scope until RestoreSet returns.
  RestoreServices services{a.messages, a.parts.dirDialog, a.disk, a.archives, a.windows, a.parts.operations,
                           SystemProtectedFolders(a.parts.settings().path()), &a.journal, &confirmation, &a.askPending};
  const ThisComputer here = ThisComputersFolders();
  services.thisComputer = &here;
  return RestoreSet(&row, services);
}

void CatalogueController::del_backup_buttonClick() {
  // A running restore may be reading the very set; between its archives the list is in reach.
  if (adapters_->parts.operations.Busy()) return;
  Adapters& a = *adapters_;
  const ListRow* selected = a.list.Selected();
  if (!selected) return;
  const ListRow row = *selected;
  SettingsCatalogueStore store(a.parts.settings());
  // When nothing was deleted, the keep mark and the list stay as they are.
  if (!DeleteSet(row, store, a.disk, a.messages)) return;
  // Keep marks are stored by set name apart from the row, so the mark has to be taken away
  // separately.
  RemoveKeepMark(a.parts.settings(), row.setName);
  read_data();
}

void CatalogueController::keep_backup_buttonClick() {
  // The rule reads the marks after a backup; one running now must see them as they were.
  if (adapters_->parts.operations.Busy()) return;
  Adapters& a = *adapters_;
  const ListRow* selected = a.list.Selected();
  if (!selected) return;
  // The name is used before read_data fills the list again, so the row needs no copy here.
  ToggleKeepMark(a.parts.settings(), selected->setName);
  read_data();
}

CheckReport CatalogueController::check_backup_buttonClick() {
  Adapters& a = *adapters_;
  const ListRow* selected = a.list.Selected();
  if (!selected) return {};
  if (!a.parts.operations.Busy() && RefuseUnavailableSet(a.disk, a.messages, *selected)) return {};
  // The lambda reads bCancel at each call instead of copying it, so a cancel request made during
  // the check is noticed.
  ZipCheckArchives archives(a.parts.archiver, [&a] { return a.parts.bCancel; });
  SettingsCheckMarks marks(a.parts.settings());
  const CheckReport report = CheckSet(selected, CheckServices{a.messages, a.disk, archives, a.windows, marks, a.askPending,
                                                                        a.parts.operations});
  // A check that ran may have changed the damage marks, which read_data brings into the list.
  if (report.ran) read_data();
  return report;
}

void CatalogueController::RecoverInterruptedRestore() {
  Adapters& a = *adapters_;
  // Most starts have nothing to settle: they say nothing, also while another copy runs an
  // operation.
  if (!a.journal.Read()) return;
  // No backup or restore may start while the folders are being sorted out.
  backup::OperationGuard guard(a.parts.operations, backup::OperationKind::Recovery);
  if (!guard.Held()) return;
  // The namespace is needed: inside this method the plain name finds the member function, which
  // takes no arguments. The guard stays in scope until the call is over.
  catalogue::RecoverInterruptedRestore(a.journal, a.disk, a.messages);
}

// An empty result means that no pending restore stands in the way.
std::optional<std::wstring> CatalogueController::PendingRestoreRefusal(bool unattended) {
  Adapters& a = *adapters_;
  return (unattended ? a.refusePending : a.askPending).Refusal();
}

void CatalogueController::search_backupClick() {
  if (adapters_->parts.operations.Busy()) return;
  Adapters& a = *adapters_;
  SettingsCatalogueStore store(a.parts.settings());
  // A found set is added as one row, without reading the whole list again.
  if (std::optional<ListRow> row = SearchForSet(a.parts.dirDialog, store, a.disk, a.messages, a.list.Rows()))
    a.list.Append(std::move(*row));
}

}  // namespace brv::catalogue
