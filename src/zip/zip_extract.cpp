// Extracting and testing: selecting entries, the per-entry loop with its events, and writing
// one entry below the base folder.
#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "zip/archive_lock.hpp"
#include "zip/block_deflate.hpp"
#include "zip/entry_names.hpp"
#include "zip/members_checked_ahead.hpp"
#include "zip/read_ahead.hpp"
#include "zip/zip_archiver.hpp"

namespace brv::zip {
namespace {

// The name with the platform's separators, empty components dropped.
std::wstring NativeRelative(const std::wstring& name) {
  std::wstring out;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of(L"/\\", start);
    if (end == std::wstring::npos) end = name.size();
    std::wstring part = name.substr(start, end - start);
    if (!part.empty() && part != L".") {
      if (!out.empty()) out += kPathSep;
      out += part;
    }
    start = end + 1;
  }
  return out;
}

// A target being written: unless kept, it is closed and then deleted, on every way out.
// Windows cannot delete a file that is still open, so the order matters.
class PartialTarget {
 public:
  PartialTarget(IFileSystem& fs, std::wstring path, std::unique_ptr<IFile> file)
      : fs_(fs), path_(std::move(path)), file_(std::move(file)) {}
  ~PartialTarget() {
    file_.reset();
    if (!kept_) fs_.Delete(path_);
  }
  PartialTarget(const PartialTarget&) = delete;
  PartialTarget& operator=(const PartialTarget&) = delete;
  IFile& file() { return *file_; }
  void Close() { file_.reset(); }
  void Keep() { kept_ = true; }

 private:
  IFileSystem& fs_;
  std::wstring path_;
  std::unique_ptr<IFile> file_;
  bool kept_ = false;
};

}  // namespace

void TZipArchiver::ExtractFiles(const std::wstring& FileMask, uint32_t SearchAttr, const std::wstring& ExclusionMask) {
  if (!active_) Raise(err::kNotOpen);
  if (InUpdate()) Raise(err::kUpdatePending);
  TagEntries(FileMask, SearchAttr, ExclusionMask);
  ProcessEntries(TZipProcessOperation::poExtract);
}

void TZipArchiver::TestFiles(const std::wstring& FileMask, uint32_t SearchAttr, const std::wstring& ExclusionMask) {
  if (!active_) Raise(err::kNotOpen);
  if (InUpdate()) Raise(err::kUpdatePending);
  TagEntries(FileMask, SearchAttr, ExclusionMask);
  ProcessEntries(TZipProcessOperation::poTest);
}

void TZipArchiver::ExtractFolder(const std::wstring& folder) {
  if (!active_) Raise(err::kNotOpen);
  if (InUpdate()) Raise(err::kUpdatePending);
  TagFolder(folder);
  strippedComponents_ = EntryComponentCount(folder);
  struct Reset {
    size_t& count;
    ~Reset() { count = 0; }
  } reset{strippedComponents_};
  ProcessEntries(TZipProcessOperation::poExtract);
}

void TZipArchiver::TestFolder(const std::wstring& folder) {
  if (!active_) Raise(err::kNotOpen);
  if (InUpdate()) Raise(err::kUpdatePending);
  TagFolder(folder);
  ProcessEntries(TZipProcessOperation::poTest);
}

void TZipArchiver::TagFolder(const std::wstring& folder) {
  // A folder that is itself not an acceptable name selects nothing.
  const bool usable = IsAcceptableEntryName(folder);
  const EntryFolder inside(folder);
  for (auto& item : dir_->Items()) item.Tagged = usable && inside.Contains(item.Name);
}

void TZipArchiver::TagEntries(const std::wstring& mask, uint32_t searchAttr, const std::wstring& exclusion) {
  auto& items = dir_->Items();
  bool wild = mask.find_first_of(L"*?") != std::wstring::npos;
  if (Options.Recurse || wild || !exclusion.empty() || searchAttr != kDefaultSearchAttr) {
    const uint32_t lacking = ~searchAttr & (attr::kHidden | attr::kSystem | attr::kVolumeLabel | attr::kFolder);
    for (auto& item : items) {
      std::wstring name = item.Name;
      std::replace(name.begin(), name.end(), L'/', L'\\');
      bool match = MatchesMask(name, mask);
      if (match && !exclusion.empty() && MatchesMask(name, exclusion)) match = false;
      if (match && (item.CentralDir.externalAttr & lacking)) match = false;
      item.Tagged = match;
    }
  } else {
    for (auto& item : items) item.Tagged = false;
    if (auto found = items.Find(mask)) items[*found].Tagged = true;
  }
}

MemberCallbacks TZipArchiver::ReadCallbacks() {
  MemberCallbacks callbacks;
  callbacks.beforeBlock = [this](uint64_t done, uint64_t) {
    FProgress = done;
    DoFileProgress(currentName_, double(FProgress) / double(FProgressMax) * 100.0, TZipProgressPhase::ppProcess);
    if (FProgressCancel) return false;
    double overall = FProcessedFileCount
                         ? (double(FProgress) / double(FProgressMax) + double(FProcessedFileNo)) /
                               double(FProcessedFileCount) * 100.0
                         : 0.0;
    DoOverallProgress(overall, TZipProgressPhase::ppProcess);
    return !FProgressCancel;
  };
  callbacks.writeData = [this](IFile& out, const uint8_t* data, size_t size) { return WriteData(out, data, size); };
  return callbacks;
}

void TZipArchiver::ProcessEntries(TZipProcessOperation operation) {
  std::lock_guard<std::recursive_mutex> guard(ArchiveLock());
  operation_ = operation;
  auto& items = dir_->Items();
  FProcessedFileNo = 0;
  FProcessedFileCount = std::count_if(items.begin(), items.end(), [](const TDirItem& i) { return i.Tagged; });
  FProgressCancel = false;
  FProgressEnabled = true;
  extractBase_ = AbsoluteBaseDir();
  lastFolderMade_.clear();
  foldersWithoutLinks_.clear();
  flushTargets_ = Options.FlushBuffers && fs_.IsRemovable(extractBase_);
  dataLimit_ = std::min(dir_->CentralDirOffset(), stream_->Size());
  ReadAhead archive(*stream_, dataLimit_);
  reader_ = &archive;
  MemberReadState readState;
  readState_ = &readState;
  // The first test of the archive just written checks its proven copies by their bytes on
  // the disk; any later one inflates everything, as nothing is proven any more.
  WrittenCopies written;
  if (operation == TZipProcessOperation::poTest && AbsoluteFileName() == writtenArchive_) written.swap(writtenCopies_);
  writtenCopies_.clear();
  writtenArchive_.clear();
  testWritten_ = written.empty() ? nullptr : &written;
  // A test reads members back on the workers ahead; the events still come from here.
  std::optional<MembersCheckedAhead> ahead;
  if (operation == TZipProcessOperation::poTest && Pool().Threads() > 1) {
    const std::wstring archivePath = AbsoluteFileName();
    ahead.emplace(Pool(), items, [this, archivePath] { return fs_.Open(archivePath, FileAccess::Read, FileShare::ReadWrite); },
                  dataLimit_, Name, testWritten_);
  }
  checkedAhead_ = ahead ? &*ahead : nullptr;
  lastDos_.reset();
  DoOverallProgress(0, TZipProgressPhase::ppStart);
  bool aborted = false;
  for (size_t i = 0; i < items.Count() && !FProgressCancel && !aborted; ++i) {
    if (!items[i].Tagged) continue;
    const TDirItem item = items[i];
    currentPosition_ = i;
    currentName_ = item.Name;
    std::replace(currentName_.begin(), currentName_.end(), L'/', L'\\');
    bool confirm = true;
    if (OnConfirmProcessFile) OnConfirmProcessFile(this, currentName_, operation, confirm);
    if (!confirm) continue;
    DoFileProgress(currentName_, 0, TZipProgressPhase::ppStart);
    if (FProgressCancel) break;
    EntryResult result = EntryResult::Done;
    for (;;) {
      try {
        result = ExtractEntry(item, operation);
        break;
      } catch (const EZipException& e) {
        TZipAction action = DoProcessFileFailure(currentName_, e);
        if (action == TZipAction::fxaRetry) continue;
        result = action == TZipAction::fxaAbort ? EntryResult::Aborted : EntryResult::Skipped;
        break;
      }
    }
    if (result == EntryResult::Aborted) aborted = true;
    if (result == EntryResult::Cancelled || result == EntryResult::Aborted) break;
    if (result == EntryResult::Done) DoFileProgress(currentName_, 100, TZipProgressPhase::ppEnd);
    ++FProcessedFileNo;
  }
  reader_ = nullptr;
  readState_ = nullptr;
  checkedAhead_ = nullptr;
  testWritten_ = nullptr;
  if (!aborted) DoOverallProgress(100, TZipProgressPhase::ppEnd);
}

TZipArchiver::EntryResult TZipArchiver::ExtractEntry(const TDirItem& item, TZipProcessOperation operation) {
  const uint64_t size = item.UncompressedSize();
  FProgress = 0;
  FProgressMax = size ? size : 2;
  // Entries named outside the base folder are written nowhere.
  if (!IsAcceptableEntryName(item.Name)) Raise(err::kInvalidArchive);
  std::wstring relative = NativeRelative(item.Name);
  if (relative.empty()) Raise(err::kInvalidArchive);
  for (size_t n = 0; n < strippedComponents_; ++n) {
    const size_t sep = relative.find(kPathSep);
    if (sep == std::wstring::npos) Raise(err::kInvalidArchive);
    relative.erase(0, sep + 1);
  }
  const bool folderEntry = item.IsFolder();
  if (!folderEntry && (item.CentralDir.genPurposeFlag & kFlagEncrypted)) Raise(err::kEncrypted);

  if (operation == TZipProcessOperation::poTest) {
    if (folderEntry) return EntryResult::Done;
    std::optional<MemberResult> checked;
    if (checkedAhead_) checked = checkedAhead_->Check(currentPosition_, ReadCallbacks(), size);
    MemberResult r = checked ? *checked
                             : ReadMember(*reader_, item, dataLimit_, nullptr, Name, ReadCallbacks(), *readState_,
                                          testWritten_);
    if (r == MemberResult::Cancelled) return EntryResult::Cancelled;
    if (r == MemberResult::Corrupt && !ExtractCorruptedFiles) Raise(err::kCorruptEntry);
    return EntryResult::Done;
  }

  const std::wstring& base = extractBase_;
  if (!Options.CreateDirs) {
    size_t sep = relative.find_last_of(kPathSep);
    if (sep != std::wstring::npos) relative = relative.substr(sep + 1);
  }
  RefuseLinksBelowBase(relative, folderEntry);
  if (Options.CreateDirs) {
    std::wstring folder = base;
    if (folderEntry) {
      folder = JoinPath(base, relative);
    } else {
      size_t sep = relative.find_last_of(kPathSep);
      if (sep != std::wstring::npos) folder = JoinPath(base, relative.substr(0, sep));
    }
    MakeFolders(folder);
  }
  if (folderEntry) return EntryResult::Done;

  std::wstring target = JoinPath(base, relative);
  std::optional<FileInfo> existing = fs_.Stat(target);
  if (existing) {
    if (!Options.ReplaceReadOnly && (existing->attributes & attr::kReadOnly)) return EntryResult::Skipped;
    bool replace = true;
    uint32_t entryDos = uint32_t(item.CentralDir.lastModDate) << 16 | item.CentralDir.lastModTime;
    std::optional<uint32_t> targetDos;
    if (auto local = fs_.ToLocal(existing->lastWrite)) targetDos = PackDosDateTime(*local);
    switch (Options.OverwriteMode) {
      case TZipOverwriteMode::omAlways: break;
      case TZipOverwriteMode::omNever: replace = false; break;
      case TZipOverwriteMode::omIfNewer: replace = !targetDos || entryDos > *targetDos; break;
      case TZipOverwriteMode::omIfOlder: replace = !targetDos || entryDos < *targetDos; break;
      case TZipOverwriteMode::omPrompt:
        if (OnConfirmOverwrite) OnConfirmOverwrite(this, item.Name, target, replace);
        break;
    }
    if (!replace) return EntryResult::Skipped;
    // A folder of that name is not replaced by a file.
    if (existing->attributes & attr::kFolder) Raise(err::kCannotCreateFile, {target});
  }
  // Over an existing file the new version is written beside it under a fresh name and moved
  // over it only when complete and checked: whatever stops the entry, the old file stays.
  std::wstring written = target;
  FsError error;
  std::unique_ptr<IFile> created =
      existing ? CreateBeside(target, written, &error) : fs_.Create(target, FileShare::None, &error);
  if (!created) Raise(err::kCannotCreateFile, {target}, error);
  PartialTarget out(fs_, written, std::move(created));
  MemberResult r = ReadMember(*reader_, item, dataLimit_, &out.file(), Name, ReadCallbacks(), *readState_);
  // Entries written together share their times; the local-time conversion is not free.
  const uint32_t dos = uint32_t(item.CentralDir.lastModDate) << 16 | item.CentralDir.lastModTime;
  if (!lastDos_ || *lastDos_ != dos) {
    lastTicks_ = fs_.FromLocal(UnpackDosDateTime(dos));
    lastDos_ = dos;
  }
  if (lastTicks_) out.file().SetLastWriteTime(*lastTicks_);
  if (flushTargets_) out.file().Flush();
  out.Close();
  if (r == MemberResult::Cancelled) return EntryResult::Cancelled;
  // Damaged data may be kept when asked for, but never in place of an intact old file.
  if (r == MemberResult::Corrupt && (existing || !ExtractCorruptedFiles)) Raise(err::kCorruptEntry);
  if (existing) {
    // A read-only file cannot be replaced on Windows; it gets its attributes back if the move fails.
    const bool readOnly = (existing->attributes & attr::kReadOnly) != 0;
    if (readOnly) fs_.SetAttributes(target, attr::kNormal);
    if (!fs_.Replace(written, target, &error)) {
      if (readOnly) fs_.SetAttributes(target, existing->attributes);
      Raise(err::kCannotCreateFile, {target}, error);
    }
  }
  out.Keep();
  if (Options.SetAttributes) {
    uint32_t attributes = item.CentralDir.externalAttr & (attr::kReadOnly | attr::kHidden | attr::kSystem |
                                                           attr::kArchive | 0x2000);
    // A new file already has the archive bit alone; setting it again costs a call per file.
    if (attributes && attributes != attr::kArchive) fs_.SetAttributes(target, attributes);
  }
  return EntryResult::Done;
}

// A junction or link below the base folder may lead anywhere, so nothing is created through it,
// nor is one replaced: the entry fails. Checked folders are remembered for the run.
void TZipArchiver::RefuseLinksBelowBase(const std::wstring& relative, bool folderEntry) {
  size_t start = 0;
  for (;;) {
    const size_t sep = relative.find(kPathSep, start);
    const bool last = sep == std::wstring::npos;
    const std::wstring path = JoinPath(extractBase_, last ? relative : relative.substr(0, sep));
    if (last && !folderEntry) {
      if (fs_.IsLink(path)) Raise(err::kCannotCreateFile, {path});
      return;
    }
    if (!foldersWithoutLinks_.count(path)) {
      if (fs_.IsLink(path)) Raise(err::kCannotCreateDir, {path});
      foldersWithoutLinks_.insert(path);
    }
    if (last) return;
    start = sep + 1;
  }
}

// Entries come folder by folder, so the folder of the previous one is usually the one needed.
void TZipArchiver::MakeFolders(const std::wstring& folder) {
  if (folder == lastFolderMade_) return;
  FsError error;
  if (!fs_.CreateFolders(folder, &error)) Raise(err::kCannotCreateDir, {folder}, error);
  lastFolderMade_ = folder;
}

}  // namespace brv::zip
