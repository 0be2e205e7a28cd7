#pragma once
// What the restore needs besides the catalogue's ports: the disk's moves, the archives and the
// windows, as small interfaces.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "backup/backup_ports.hpp"
#include "catalogue/catalogue_ports.hpp"
#include "ini/file_store.hpp"
#include "registry/reg_import_check.hpp"

namespace brv::catalogue {

struct VolumeSpace {
  std::wstring volume;  // the same text for every folder on one volume
  std::uint64_t freeBytes = 0;
};

class RestoreDisk : public CatalogueDisk {
 public:
  // The volume that holds `folder`, or would hold it once created, with its free room.
  virtual std::optional<VolumeSpace> SpaceFor(const std::wstring& folder) = 0;
  // Creates the folder itself, writable by administrators and the system only; false when the
  // name is taken or the folder cannot be made, so nobody else's folder or link is ever written
  // into.
  virtual bool CreateFreshFolder(const std::wstring& folder) = 0;
  // Gives what was moved out of such a folder the access of its new place, with the explicit
  // access of `like` (what it replaces; empty for nothing).
  virtual bool TakeAccessOfPlace(const std::wstring& path, const std::wstring& like) = 0;
  // A target folder the restore has created where nothing was: the access the user's own
  // folders have there (see AccessForCreatedFolder).
  virtual bool GiveCreatedFolderToUser(const std::wstring& folder) = 0;
  // A junction or symbolic link: a name that stands for something elsewhere.
  virtual bool IsLink(const std::wstring& path) = 0;
  // Creates the folder and its missing parents.
  virtual bool EnsureFolder(const std::wstring& folder) = 0;
  // Renames a file or a folder on one volume; never replaces what `to` names.
  virtual bool Rename(const std::wstring& from, const std::wstring& to) = 0;
  // A file or a folder tree; false when it stays where it was.
  virtual bool MoveToRecycleBin(const std::wstring& path) = 0;
  virtual bool RemoveEmptyFolder(const std::wstring& folder) = 0;
  // A whole file, read once: what is checked is what is used.
  virtual FileReadResult ReadFile(const std::wstring& path) = 0;
  // Writes a new file into a folder that CreateFreshFolder made; false when it failed.
  virtual bool WriteFileInFreshFolder(const std::wstring& path, const std::string& bytes) = 0;
};

// An archive that cannot be read or extracted; `reason` is meant for the user.
class ArchiveError : public std::runtime_error {
 public:
  explicit ArchiveError(std::wstring reason) : std::runtime_error("archive error"), reason_(std::move(reason)) {}
  const std::wstring& reason() const { return reason_; }

 private:
  std::wstring reason_;
};

struct ArchiveSummary {
  std::uint64_t requiredBytes = 0;                // room the members take once written
  std::optional<std::wstring> unacceptableName;  // the first name the engine would refuse
  std::optional<std::wstring> damage;            // why the first member failed its test
  bool cancelled = false;                        // the test of the members was cancelled
};

class RestoreArchives {
 public:
  enum class Extraction { Completed, Cancelled };
  virtual ~RestoreArchives() = default;
  // Opens the archive, which must have its central directory, reads it and tests every
  // member's data against its checksum; throws ArchiveError when it cannot be opened.
  virtual ArchiveSummary Inspect(const std::wstring& archive) = 0;
  // Writes every member below `folder`, each checked against its checksum, while the progress
  // window shows; throws ArchiveError when a member fails, the disk is full or the archive is
  // unreadable.
  virtual Extraction Extract(const std::wstring& archive, const std::wstring& folder) = 0;
  // The same for the members inside the stored folder `inside` alone, found by the archive's
  // directory: each is written below `folder` at its path inside `inside`.
  virtual ArchiveSummary InspectFolder(const std::wstring& archive, const std::wstring& inside) = 0;
  virtual Extraction ExtractFolder(const std::wstring& archive, const std::wstring& inside,
                                   const std::wstring& folder) = 0;
  // The names and sizes in the archive's directory; throws ArchiveError when it cannot be read.
  virtual std::vector<std::pair<std::wstring, std::uint64_t>> Members(const std::wstring& archive) = 0;
};

// What the restore does to the program's windows and to the system around it.
class RestoreWindows {
 public:
  virtual ~RestoreWindows() = default;
  // The backup list toggle, which collapses the open panel.
  virtual void ToggleBackupList() = 0;
  virtual void HideBackupList() = 0;
  // The Bat!, which a restore into its own folders closes first and starts again afterwards.
  virtual backup::MailClient& MailClient() = 0;
  // Imports the registry export `checkedBytes`, exactly these bytes, and returns when the
  // import has ended.
  virtual registry::ImportResult ImportRegistryText(const std::string& checkedBytes) = 0;
  // Names the step the progress window is working on.
  virtual void ShowStep(const std::wstring& text) = 0;
  // After a cancel or a failure: the progress window gone and the main window back.
  virtual void ReturnToMainWindow() = 0;
};

}  // namespace brv::catalogue
