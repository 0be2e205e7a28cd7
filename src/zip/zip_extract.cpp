// Extracting and testing: selecting entries, the per-entry loop with its events, and writing
// one entry below the base folder.
#include <algorithm>
#include <mutex>

#include "zip/archive_lock.hpp"
#include "zip/entry_names.hpp"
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

class ScopedDelete {
 public:
  ScopedDelete(IFileSystem& fs, std::wstring path) : fs_(fs), path_(std::move(path)) {}
  ~ScopedDelete() {
    if (armed_) fs_.Delete(path_);
  }
  void Disarm() { armed_ = false; }

 private:
  IFileSystem& fs_;
  std::wstring path_;
  bool armed_ = true;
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
    long long found = items.Find(mask);
    if (found >= 0) items[static_cast<size_t>(found)].Tagged = true;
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
  DoOverallProgress(0, TZipProgressPhase::ppStart);
  bool aborted = false;
  for (size_t i = 0; i < items.Count() && !FProgressCancel && !aborted; ++i) {
    if (!items[i].Tagged) continue;
    const TDirItem item = items[i];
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
  const bool folderEntry = item.IsFolder();

  if (operation == TZipProcessOperation::poTest) {
    if (folderEntry) return EntryResult::Done;
    MemberResult r = ReadMember(*stream_, item, dir_->CentralDirOffset(), nullptr, Name, ReadCallbacks());
    if (r == MemberResult::Cancelled) return EntryResult::Cancelled;
    if (r == MemberResult::Corrupt && !ExtractCorruptedFiles) Raise(err::kCorruptEntry);
    return EntryResult::Done;
  }

  std::wstring base = AbsoluteBaseDir();
  if (Options.CreateDirs) {
    std::wstring folder = base;
    if (folderEntry) {
      folder = JoinPath(base, relative);
    } else {
      size_t sep = relative.find_last_of(kPathSep);
      if (sep != std::wstring::npos) folder = JoinPath(base, relative.substr(0, sep));
    }
    if (!fs_.CreateFolders(folder)) Raise(err::kCannotCreateDir, {folder});
  } else {
    size_t sep = relative.find_last_of(kPathSep);
    if (sep != std::wstring::npos) relative = relative.substr(sep + 1);
  }
  if (folderEntry) return EntryResult::Done;

  std::wstring target = JoinPath(base, relative);
  if (auto existing = fs_.Stat(target)) {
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
    fs_.SetAttributes(target, existing->attributes & attr::kFolder ? existing->attributes : attr::kNormal);
    fs_.Delete(target);
  }
  FsError error;
  auto out = fs_.Create(target, FileShare::None, &error);
  if (!out) Raise(err::kCannotCreateFile, {target});
  ScopedDelete cleanup(fs_, target);
  MemberResult r = ReadMember(*stream_, item, dir_->CentralDirOffset(), out.get(), Name, ReadCallbacks());
  auto ticks = fs_.FromLocal(UnpackDosDateTime(uint32_t(item.CentralDir.lastModDate) << 16 | item.CentralDir.lastModTime));
  if (ticks) out->SetLastWriteTime(*ticks);
  if (Options.FlushBuffers && fs_.IsRemovable(target)) out->Flush();
  out.reset();
  if (r == MemberResult::Cancelled) return EntryResult::Cancelled;
  if (r == MemberResult::Corrupt && !ExtractCorruptedFiles) Raise(err::kCorruptEntry);
  cleanup.Disarm();
  if (Options.SetAttributes) {
    uint32_t attributes = item.CentralDir.externalAttr & (attr::kReadOnly | attr::kHidden | attr::kSystem |
                                                           attr::kArchive | 0x2000);
    if (attributes) fs_.SetAttributes(target, attributes);
  }
  return EntryResult::Done;
}

}  // namespace brv::zip
