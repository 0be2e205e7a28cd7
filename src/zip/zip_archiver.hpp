#pragma once
// The archive component: settings, open and close, adding, extracting and testing, with the
// progress and failure events. Everything runs on the caller's thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "zip/file_system.hpp"
#include "zip/member_io.hpp"
#include "zip/zip_dir_item.hpp"
#include "zip/zip_dir_manager.hpp"
#include "zip/zip_events.hpp"
#include "zip/zip_exception.hpp"

namespace brv::zip {

class BufferedOutput;
class MembersCheckedAhead;
class PreviousArchive;
class SmallFilesAhead;

enum class TZipCompressionLevel { clNone, clFastest, clNormal, clMax };
enum class TZipStorePath { spNoPath, spRelativePath, spFullPath, spFullPathWithDrive };
enum class TZipShareMode { smShareCompat, smShareExclusive, smShareDenyWrite, smShareDenyRead, smShareDenyNone };
enum class TZipOverwriteMode { omPrompt, omAlways, omNever, omIfNewer, omIfOlder };

// File open modes by their Windows values.
inline constexpr uint16_t kModeCreate = 0xFF00;
inline constexpr uint16_t kModeReadWriteDenyWrite = 0x22;
inline constexpr uint16_t kModeReadDenyNone = 0x40;
// Every file and folder, hidden and system ones included, whatever else it is marked with.
inline constexpr uint32_t kDefaultSearchAttr = attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kVolumeLabel |
                                               attr::kFolder | attr::kArchive | attr::kNormal | attr::kCompressed |
                                               attr::kNotContentIndexed;
// Longest source path opened in the ordinary form; longer ones get the extended form.
inline constexpr size_t kMaxPlainPath = 259;

struct TZipOptions {
  TZipStorePath StorePath = TZipStorePath::spRelativePath;
  bool Recurse = true;
  TZipShareMode ShareMode = TZipShareMode::smShareDenyNone;
  TZipOverwriteMode OverwriteMode = TZipOverwriteMode::omAlways;
  bool CreateDirs = true;
  bool ReplaceReadOnly = true;
  bool SetAttributes = true;
  uint32_t SearchAttr = kDefaultSearchAttr;
  bool FlushBuffers = true;
  bool OEMFileNames = true;
};

class TZipArchiver {
 public:
  explicit TZipArchiver(IFileSystem& fileSystem = PlatformFileSystem());
  ~TZipArchiver();
  TZipArchiver(const TZipArchiver&) = delete;
  TZipArchiver& operator=(const TZipArchiver&) = delete;

  // Settings.
  std::wstring Name;  // prefixes error messages when set
  std::wstring FileName;
  std::wstring BaseDir;
  TZip64Mode Zip64Mode = TZip64Mode::zmDisabled;
  bool UnicodeFilenames = false;
  bool ExtractCorruptedFiles = false;
  bool OpenCorruptedArchives = true;
  std::wstring TempDir;
  std::vector<std::wstring> NoCompressionMasks;
  TZipOptions Options;
  TZipCompressionLevel CompressionLevel() const { return level_; }
  void SetCompressionLevel(TZipCompressionLevel level);
  int CompressionMode() const { return mode_; }
  void SetCompressionMode(int mode);
  // Threads that deflate the blocks of a large file; 1 does everything on the caller's thread.
  // The archive's bytes are the same for any number.
  int CompressionThreads = DefaultCompressionThreads();
  // An earlier archive of the same folder whose compressed data an add may copy, block by
  // block, where the files' bytes are unchanged; empty: none. An archive that cannot be read,
  // or was made otherwise, is simply not used. The archive written is the same either way.
  std::wstring ReuseFrom;
  // Keeps in each deflated member the private record that a later add needs to reuse it.
  bool KeepReuseRecords = false;

  // Events.
  TZipProgressEvent OnOverallProgress;
  TZipFileProgressEvent OnFileProgress;
  TZipProcessFileFailureEvent OnProcessFileFailure;
  TZipOnDiskFullEvent OnDiskFull;
  TZipConfirmProcessFileEvent OnConfirmProcessFile;
  TZipConfirmOverwriteEvent OnConfirmOverwrite;
  TZipNotifyEvent AfterOpen;
  // Asked when a file fails and OnProcessFileFailure is not assigned.
  IFailurePrompt* FailurePrompt = nullptr;

  // Operations.
  void OpenArchive();
  void OpenArchive(uint16_t mode);
  void AddFiles(const std::wstring& FileMask, uint32_t SearchAttr, const std::wstring& ExclusionMask);
  void ExtractFiles(const std::wstring& FileMask, uint32_t SearchAttr, const std::wstring& ExclusionMask);
  void TestFiles(const std::wstring& FileMask, uint32_t SearchAttr, const std::wstring& ExclusionMask);
  // Only the members inside the stored folder `folder` ("a\b" or "a/b"), found by their
  // directory entries; each is written at its path below that folder, so BaseDir takes the
  // folder's place. The folder's own entry and everything outside it are not read.
  void ExtractFolder(const std::wstring& folder);
  void TestFolder(const std::wstring& folder);
  // True when FileName has an end record, or, lacking one, every member that can be found
  // passes its test.
  bool IsValidArchiveFile();
  // Reads every member of the closed archive FileName back and checks its data; false when
  // the archive cannot be opened as written, a member fails, or the test is cancelled.
  bool TestArchiveFile();
  void CloseArchive();
  void BeginUpdate();
  void EndUpdate();
  void CancelUpdate();

  bool InUpdate() const { return updateCount_ > 0; }
  const TZipDirArray& Entries() const;

  // What the last AddFiles left out: links to folders, which are never followed, and folders
  // that could not be listed and whose failure the handler answered with fxaIgnore.
  const std::vector<std::wstring>& LinksNotFollowed() const { return linksNotFollowed_; }
  const std::vector<std::wstring>& IgnoredFolders() const { return ignoredFolders_; }
  // Files of the last AddFiles that grew while they were read: each is stored with the size it
  // had when opened, and its newest part is missing.
  const std::vector<std::wstring>& GrownFiles() const { return grownFiles_; }
  // Bytes of the files of the last AddFiles whose compressed data was copied from ReuseFrom.
  uint64_t ReusedBytes() const { return reusedBytes_; }
  // Files of the last AddFiles whose data in ReuseFrom had their CRC but other bytes: they
  // were compressed from the files instead.
  const std::vector<std::wstring>& ReuseRefused() const { return reuseRefused_; }

  static bool MatchesMask(const std::wstring& name, const std::wstring& mask);
  std::wstring MakeStoredName(const std::wstring& path) const;

 private:
  enum class EntryResult { Done, Skipped, Cancelled, Aborted };

  [[noreturn]] void Raise(int nativeError, const std::vector<std::wstring>& args = {},
                          const FsError& reason = {}) const;
  std::wstring AbsoluteBaseDir() const;
  std::wstring AbsoluteFileName() const;
  FileShare SourceShare() const;
  uint16_t MethodForNewEntries() const { return mode_ > 0 ? 8 : 0; }

  // Events with their defaults.
  void DoOverallProgress(double progress, TZipProgressPhase phase);
  void DoFileProgress(const std::wstring& fileName, double progress, TZipProgressPhase phase);
  TZipAction DoProcessFileFailure(const std::wstring& fileName, const EZipException& e);
  // Writes all of `data`, asking the disk-full handler for room as often as needed; false
  // when the user cancels there.
  bool WriteData(IFile& out, const uint8_t* data, size_t size);
  // Writes out what `out` still gathers, with the same handling.
  bool DrainOutput(BufferedOutput& out);
  // After a short write: true when the handler made room to try again.
  bool GoOnAfterDiskFull();

  // Adding.
  void CollectFiles(const std::wstring& mask, uint32_t searchAttr, const std::vector<std::wstring>& exclusions);
  void SearchFolder(const std::wstring& folder, const std::wstring& pattern, uint32_t searchAttr,
                    const std::vector<std::wstring>& exclusions);
  std::optional<std::vector<FileInfo>> ListFolder(const std::wstring& folder);
  void AddPending(const std::wstring& fullPath, const FileInfo& info, bool folder);
  std::wstring StoredNameBelow(const std::wstring& path, const std::wstring& base) const;
  void CommitUpdate();
  // `prepared`: the file as read and deflated ahead, written instead of opening it now.
  MemberResult WriteEntry(TDirItem& item, IFile& out, const PreparedMember* prepared);
  DeflatePool& Pool();
  // Queues the small files from `next` on for the workers to read ahead while they run short.
  void ReadSmallFilesAhead(SmallFilesAhead& ahead, size_t& next);
  std::wstring SourcePathOf(const TDirItem& item) const;
  std::wstring EventNameOf(const TDirItem& item) const;
  // Puts the entry list back as it was when the update began.
  void RestoreOldEntries();
  std::unique_ptr<IFile> CreateBeside(const std::wstring& path, std::wstring& created, FsError* error = nullptr);
  void ReplaceWithNew(std::unique_ptr<IFile> next, const std::wstring& nextPath);

  // Extracting and testing.
  void TagEntries(const std::wstring& mask, uint32_t searchAttr, const std::wstring& exclusion);
  void ProcessEntries(TZipProcessOperation operation);
  void TagFolder(const std::wstring& folder);
  EntryResult ExtractEntry(const TDirItem& item, TZipProcessOperation operation);
  void MakeFolders(const std::wstring& folder);
  void RefuseLinksBelowBase(const std::wstring& relative, bool folderEntry);
  MemberCallbacks ReadCallbacks();
  bool AllEntriesPass();

  void ReleaseArchive();

  IFileSystem& fs_;
  std::unique_ptr<IFailurePrompt> defaultPrompt_;
  TZipCompressionLevel level_ = TZipCompressionLevel::clFastest;
  int mode_ = 1;
  bool active_ = false;
  uint16_t openMode_ = 0;
  std::unique_ptr<IFile> stream_;
  std::unique_ptr<TZipDirManager> dir_;
  std::unique_ptr<DeflatePool> deflatePool_;  // made on first use, kept for the next files
  int updateCount_ = 0;
  // What an update may have to undo: the entries from this count on are new, and the old
  // versions of the entries it replaces, by position. No copy of the whole list is kept.
  size_t updateOldCount_ = 0;
  std::vector<std::pair<size_t, TDirItem>> replacedOld_;
  // Sources below this folder are found again from their stored names.
  std::wstring updateBase_;
  std::wstring collectBase_;  // the base folder of the running collection
  // Fixed for one run of extracting: the target folder, the last folder made, where data ends.
  std::wstring extractBase_;
  size_t strippedComponents_ = 0;  // leading names of each member not written (ExtractFolder)
  std::wstring lastFolderMade_;
  std::unordered_set<std::wstring> foldersWithoutLinks_;  // below the base, checked this run
  uint64_t dataLimit_ = 0;
  bool flushTargets_ = false;  // targets lie on a removable drive and are flushed
  IFile* reader_ = nullptr;     // the archive, read ahead while entries are processed
  MemberReadState* readState_ = nullptr;  // reused from entry to entry while they are processed
  MembersCheckedAhead* checkedAhead_ = nullptr;  // while testing on several threads
  const WrittenCopies* testWritten_ = nullptr;  // while testing the archive just written
  size_t currentPosition_ = 0;  // of the entry being extracted or tested
  std::optional<uint32_t> lastDos_;
  std::optional<int64_t> lastTicks_;
  TZipProcessOperation operation_ = TZipProcessOperation::poAdd;
  std::wstring currentName_;  // the entry being extracted or tested, as the events show it
  std::vector<std::wstring> linksNotFollowed_;
  std::vector<std::wstring> ignoredFolders_;
  std::vector<std::wstring> grownFiles_;
  PreviousArchive* previous_ = nullptr;  // while an update is written with ReuseFrom
  uint64_t reusedBytes_ = 0;
  std::vector<std::wstring> reuseRefused_;
  // The members of the last update of `writtenArchive_` written whole from proven old data.
  std::wstring writtenArchive_;
  WrittenCopies writtenCopies_;
  std::optional<uint32_t> entryCopiedCrc_;  // of the entry being written
  bool collectAborted_ = false;

  // Progress counters.
  uint64_t FProcessedFilesTotalSize = 0;
  uint64_t FProcessedFilesSize = 0;
  uint64_t FProgress = 0;
  uint64_t FProgressMax = 0;
  int64_t FProcessedFileNo = 0;
  int64_t FProcessedFileCount = 0;
  bool FProgressCancel = false;
  bool FProgressEnabled = true;
};

// The settings the program's main window gives its archive component.
void ApplyProgramSettings(TZipArchiver& archiver);

}  // namespace brv::zip
