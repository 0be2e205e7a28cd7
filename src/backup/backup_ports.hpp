#pragma once
// What the backup run needs from the rest of the program, as small interfaces: the windows
// and the system stay behind them, so the run itself is plain logic.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backup/set_layout.hpp"
#include "backup/space_estimate.hpp"
#include "lang/messages.hpp"
#include "mailclient/close_outcome.hpp"
#include "mailclient/restart_plan.hpp"

namespace brv::backup {

// The Bat! as an operation that writes its folders meets it: closed first, never ended by
// force, and started again afterwards.
class MailClient {
 public:
  virtual ~MailClient() = default;
  virtual bool IsInstalled() = 0;
  // Asks The Bat! to close and waits a bounded time for its window and its process to end.
  virtual mailclient::CloseOutcome Close() = 0;
  // The door's answer when The Bat! stays open, `text` saying why: true to ask it again (the
  // window's Retry). Where nobody can answer, it is said and the answer is no.
  virtual bool AskRetry(const std::wstring& text) = 0;
  // Starts `program` again with the user's normal rights, never with this program's.
  virtual mailclient::StartResult StartAgain(const std::wstring& program) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual WallClockTime Now() = 0;
  // Waits a moment, keeping the windows responsive.
  virtual void Pause(int milliseconds) = 0;
};

class BackupFileSystem {
 public:
  virtual ~BackupFileSystem() = default;
  virtual bool FolderExists(const std::wstring& path) = 0;
  virtual bool FileExists(const std::wstring& path) = 0;
  // Creates the folder and its missing parents; failure shows at the first write into it.
  virtual void EnsureFolder(const std::wstring& path) = 0;
  // Both take the folder without a trailing backslash; neither reports a failure.
  virtual void MoveFolderToRecycleBin(const std::wstring& path) = 0;
  virtual void DeleteFolder(const std::wstring& path) = 0;
};

// One archive per source folder, with the program's archive settings.
class BackupArchiver {
 public:
  virtual ~BackupArchiver() = default;
  // Creates `archive` afresh and packs every file and folder below `sourceFolder` into it.
  // Progress, a full disk and failing files go to the progress handlers, which may cancel
  // (the call then returns normally) or abandon it (the call throws).
  // `previousArchive`, when not empty, is the last archive of the same folder: where files
  // have not changed their compressed data is copied from it, giving the same archive.
  virtual void Pack(const std::wstring& archive, const std::wstring& sourceFolder,
                    const std::wstring& previousArchive) = 0;
  // Reads the closed archive back: an end record, and every member's data against its CRC.
  virtual bool IsValidArchive(const std::wstring& archive) = 0;
  // What the last Pack named as left out: links to folders, which are never followed, and
  // folders that could not be read and were skipped.
  virtual std::vector<std::wstring> LinksNotFollowed() const = 0;
  virtual std::vector<std::wstring> SkippedFolders() const = 0;
  // Files that grew while the last Pack read them; each holds what it had when opened.
  virtual std::vector<std::wstring> GrownFiles() const = 0;
  // Files of the last Pack whose data in the previous archive had their CRC but other bytes,
  // and which were packed from the files instead.
  virtual std::vector<std::wstring> ReuseRefused() const = 0;
  // What the last Pack read from the source folder and the size of the archive it wrote.
  virtual uint64_t BytesRead() const = 0;
  virtual uint64_t ArchiveBytes() const = 0;
  // What of BytesRead the last Pack took over from the previous archive.
  virtual uint64_t BytesReused() const = 0;
};

class RegistryExporter {
 public:
  virtual ~RegistryExporter() = default;
  // Exports The Bat!'s branch into `target`; returns when the export has ended, whatever
  // its outcome. The caller checks the file.
  virtual void Export(const std::wstring& target) = 0;
};

// What the estimate before a run needs: the target volume's free space, the sources' sizes and
// the last completed backup's compression.
class SpaceProbe {
 public:
  virtual ~SpaceProbe() = default;
  // Bytes this user may still write on the volume that holds `folder`; nullopt when the
  // system cannot tell.
  virtual std::optional<uint64_t> FreeBytes(const std::wstring& folder) = 0;
  // The sizes of the files below `folder` as the archive would take them in.
  virtual uint64_t FolderBytes(const std::wstring& folder) = 0;
  // What the newest completed backup read and wrote; nullopt when there is none.
  virtual std::optional<PreviousRatio> LastRatio() = 0;
};

// The program's taskbar button.
class TaskbarProgress {
 public:
  virtual ~TaskbarProgress() = default;
  virtual void SetProgress(int value, int maximum) = 0;
};

// What the run does to the program's windows.
class BackupWindows {
 public:
  virtual ~BackupWindows() = default;
  // The three source ticks of the main window.
  virtual bool MailTicked() const = 0;
  virtual bool ProgramTicked() const = 0;
  virtual bool VariableTicked() const = 0;
  // Closes the settings window the way its arrow does, when it is showing.
  virtual void CloseSettingsWindow() = 0;
  virtual void HideBackupList() = 0;
  // The main window's close action: hides it while the autostart shortcut exists, otherwise
  // ends the program once the running command has returned.
  virtual void CloseMainWindow() = 0;
  virtual void HideProgressWindow() = 0;
  // The step the run is at ("Teil 1 von 3: Mail-Verzeichnis"); empty once the archives are done.
  virtual void ShowStep(const std::wstring& step) = 0;
  virtual void ShowMainWindow() = 0;
  virtual void ProcessPendingMessages() = 0;
  // The progress window's cancel request for the archive operation that ran last.
  virtual bool CancelRequested() const = 0;
  virtual void ClearCancelRequest() = 0;
};

// The completion notice's two forms.
class Notifier {
 public:
  virtual ~Notifier() = default;
  // The system's own notification (Windows 10 and later).
  virtual void ShowSystemNotification(const std::wstring& source, const std::wstring& title,
                                      const std::wstring& text) = 0;
};

// A restore cut short leaves folders half swapped: a backup would save the gap, a restore or a
// check would work over it. Every operation asks this before it begins.
class PendingRestoreCheck {
 public:
  virtual ~PendingRestoreCheck() = default;
  // Nullopt when nothing is pending (any more); otherwise why the operation may not begin, as
  // the user has been told it.
  virtual std::optional<std::wstring> Refusal() = 0;
};

}  // namespace brv::backup
