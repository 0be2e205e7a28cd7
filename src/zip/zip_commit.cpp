// Writing the pending entries of an update, and putting the archive back when that fails.
#include <algorithm>
#include <map>
#include <vector>

#include "zip/zip_archiver.hpp"

namespace brv::zip {
namespace {

constexpr size_t kCopyBlock = 1 << 20;

// Copies `length` bytes from `from` at `offset` to the current position of `to`.
bool CopyRange(IFile& from, uint64_t offset, uint64_t length, IFile& to) {
  std::vector<uint8_t> buf(static_cast<size_t>(std::min<uint64_t>(length, kCopyBlock)));
  if (!from.Seek(offset)) return false;
  while (length > 0) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(length, buf.size()));
    if (from.Read(buf.data(), n) != n || to.Write(buf.data(), n) != n) return false;
    length -= n;
  }
  return true;
}

}  // namespace

std::wstring TZipArchiver::EventNameOf(const TDirItem& item) const {
  std::wstring name = item.Operation == TZipProcessOperation::poUpdate ? item.Name : item.SrcFileName;
  // Stored names show backslashes; source paths keep the platform's own separators.
  if (item.Operation == TZipProcessOperation::poUpdate || kPathSep == L'\\')
    std::replace(name.begin(), name.end(), L'/', L'\\');
  return name;
}

MemberResult TZipArchiver::WriteEntry(TDirItem& item) {
  MemberWriteOptions options;
  options.zip64Mode = Zip64Mode;
  options.unicodeNames = UnicodeFilenames;
  options.oemNames = Options.OEMFileNames;
  options.componentName = Name;
  MemberCallbacks callbacks;
  const std::wstring eventName = EventNameOf(item);
  callbacks.beforeBlock = [&](uint64_t done, uint64_t total) {
    FProgress = done;
    FProgressMax = total;
    DoFileProgress(eventName, total ? double(FProgress) / double(FProgressMax) * 100.0 : 0.0,
                   TZipProgressPhase::ppProcess);
    if (FProgressCancel) return false;
    double overall = FProcessedFilesTotalSize
                         ? double(FProcessedFilesSize + FProgress) / double(FProcessedFilesTotalSize) * 100.0
                         : 50.0;
    DoOverallProgress(overall, TZipProgressPhase::ppProcess);
    return !FProgressCancel;
  };
  callbacks.writeData = [this](IFile& out, const uint8_t* data, size_t size) { return WriteData(out, data, size); };

  if (item.IsFolder()) return WriteMember(*stream_, item, nullptr, options, callbacks);
  const std::wstring& path = item.SrcFileName;
  if (path.size() > 259 && path.rfind(L"\\\\?\\", 0) != 0) Raise(err::kPathTooLong, {path});
  auto source = fs_.Open(path, FileAccess::Read, SourceShare());
  if (!source) Raise(err::kCannotOpenFile, {path});
  return WriteMember(*stream_, item, source.get(), options, callbacks);
}

FileShare TZipArchiver::SourceShare() const {
  switch (Options.ShareMode) {
    case TZipShareMode::smShareDenyWrite: return FileShare::Read;
    case TZipShareMode::smShareDenyRead: return FileShare::Write;
    case TZipShareMode::smShareDenyNone: return FileShare::ReadWrite;
    default: return FileShare::None;
  }
}

void TZipArchiver::CommitUpdate() {
  TZipDirArray& items = dir_->Items();
  FProcessedFilesTotalSize = 0;
  FProcessedFileCount = 0;
  for (const auto& item : items)
    if (item.Modified) {
      FProcessedFilesTotalSize += item.Zip64ExtInfo.uncompSize;
      ++FProcessedFileCount;
    }
  FProcessedFilesSize = 0;
  FProcessedFileNo = 0;
  FProgressCancel = false;
  FProgressEnabled = true;
  updateCount_ = 0;

  // The first entry that differs from the rollback copy; everything before it stays in place.
  size_t first = 0;
  while (first < items.Count() && first < rollback_.Count() && !items[first].Modified &&
         items[first].Name == rollback_[first].Name)
    ++first;
  operation_ = TZipProcessOperation::poDelete;
  for (const auto& item : items)
    if (item.Modified) { operation_ = item.Operation; break; }

  // Where the old data to keep ends: each old entry runs up to the next one or the directory.
  const uint64_t oldDirOffset = rollbackCentralDirOffset_;
  uint64_t cut = oldDirOffset;
  for (size_t j = first; j < rollback_.Count(); ++j) cut = std::min(cut, rollback_[j].LocalHeaderOffset());
  for (size_t j = 0; j < first; ++j)
    if (rollback_[j].LocalHeaderOffset() >= cut) {
      first = 0;
      for (const auto& old : rollback_) cut = std::min(cut, old.LocalHeaderOffset());
      break;
    }
  std::map<uint64_t, uint64_t> oldLength;  // old offset -> bytes up to the next entry
  {
    std::vector<uint64_t> offsets;
    for (const auto& old : rollback_) offsets.push_back(old.LocalHeaderOffset());
    offsets.push_back(oldDirOffset);
    std::sort(offsets.begin(), offsets.end());
    for (size_t k = 0; k + 1 < offsets.size(); ++k) oldLength[offsets[k]] = offsets[k + 1] - offsets[k];
  }

  std::unique_ptr<IFile> parked;
  auto rollback = [&] {
    dir_->SetItems(rollback_);
    for (auto& item : dir_->Items()) item.Modified = false;
    if (!stream_->Seek(cut) || !stream_->Truncate()) Raise(err::kWriteError);
    if (parked && !CopyRange(*parked, 0, oldDirOffset - cut, *stream_)) Raise(err::kWriteError);
    dir_->SetCentralDirOffset(oldDirOffset);
    dir_->SaveDir(true, Options.OEMFileNames);
  };

  try {
    DoOverallProgress(0, TZipProgressPhase::ppStart);
    if (FProgressCancel) {
      rollback();
      return;
    }
    bool keepsOldData = false;
    for (size_t i = first; i < items.Count(); ++i) keepsOldData |= !items[i].Modified;
    if (keepsOldData && oldDirOffset > cut) {
      // Old entries behind the first change are parked while the new ones are written.
      parked = fs_.CreateTemp(TempDir, L"FC");
      if (!parked || !CopyRange(*stream_, cut, oldDirOffset - cut, *parked)) Raise(err::kWriteError);
    }
    if (!stream_->Seek(cut) || !stream_->Truncate()) Raise(err::kWriteError);

    bool aborted = false;
    for (size_t i = first; i < items.Count() && !FProgressCancel && !aborted; ++i) {
      TDirItem& item = items[i];
      if (!item.Modified) {
        uint64_t from = item.LocalHeaderOffset();
        uint64_t length = oldLength.count(from) ? oldLength[from] : 0;
        uint64_t at = stream_->Position();
        if (!parked || from < cut || !CopyRange(*parked, from - cut, length, *stream_)) Raise(err::kWriteError);
        item.SetLocalHeaderOffset(at, item.CentralDir.relOffsetLH == kEscape32);
        continue;
      }
      const uint64_t start = stream_->Position();
      const std::wstring eventName = EventNameOf(item);
      for (;;) {
        try {
          DoFileProgress(eventName, 0, TZipProgressPhase::ppStart);
          if (FProgressCancel) break;
          if (WriteEntry(item) == MemberResult::Cancelled) break;
          FProcessedFilesSize += item.Zip64ExtInfo.uncompSize;
          DoFileProgress(eventName, 100, TZipProgressPhase::ppEnd);
          item.Modified = false;
          break;
        } catch (const EZipException& e) {
          if (!stream_->Seek(start) || !stream_->Truncate()) Raise(err::kWriteError);
          TZipAction action = DoProcessFileFailure(eventName, e);
          if (action == TZipAction::fxaRetry) continue;
          if (action == TZipAction::fxaAbort) {
            aborted = true;
          } else if (item.Operation == TZipProcessOperation::poUpdate) {
            // The replaced entry keeps its old version.
            long long old = -1;
            for (size_t j = 0; j < rollback_.Count() && old < 0; ++j)
              if (rollback_[j].Name == item.Name) old = static_cast<long long>(j);
            item = rollback_[static_cast<size_t>(old)];
            uint64_t from = item.LocalHeaderOffset();
            if (!parked || from < cut || !CopyRange(*parked, from - cut, oldLength[from], *stream_))
              Raise(err::kWriteError);
            item.SetLocalHeaderOffset(start, item.CentralDir.relOffsetLH == kEscape32);
          } else {
            items.Remove(i--);
          }
          break;
        }
      }
      ++FProcessedFileNo;
    }
    if (FProgressCancel || aborted) {
      rollback();
      return;
    }
    dir_->SaveDir(true, Options.OEMFileNames);
    DoOverallProgress(100, TZipProgressPhase::ppEnd);
    if (FProgressCancel) {
      rollback();
      return;
    }
    if (Options.FlushBuffers) stream_->Flush();
    for (auto& item : items) item.Modified = false;
    rollback_ = items;
    rollbackCentralDirOffset_ = dir_->CentralDirOffset();
  } catch (...) {
    try {
      rollback();
    } catch (const std::exception&) {
      // The first error is the one to report.
    }
    throw;
  }
}

}  // namespace brv::zip
