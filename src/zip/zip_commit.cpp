// Writing the pending entries of an update. An archive without entries is written in place.
// Changes to one that holds entries go into a new file beside it, which takes the old one's
// place only once it is complete: a cancel, a failure or a crash leaves the old archive as it was.
#include <algorithm>
#include <optional>
#include <vector>

#include "zip/block_deflate.hpp"
#include "zip/buffered_output.hpp"
#include "zip/member_reuse.hpp"
#include "zip/small_files_ahead.hpp"
#include "zip/zip_archiver.hpp"

namespace brv::zip {
namespace {

constexpr size_t kCopyBlock = 1 << 20;

// The byte ranges of the old archive's entries: each runs from its local header up to the next
// one or the directory, so that whatever belongs to it (a data descriptor too) moves with it.
class OldExtents {
 public:
  void Add(uint64_t offset) { starts_.push_back(offset); }
  void Close(uint64_t dirOffset) {
    starts_.push_back(dirOffset);
    std::sort(starts_.begin(), starts_.end());
  }
  // Bytes of the entry at `offset`; 0 when no entry starts there.
  uint64_t LengthAt(uint64_t offset) const {
    auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    if (it == starts_.begin() || it == starts_.end() || *(it - 1) != offset) return 0;
    return *it - offset;
  }

 private:
  std::vector<uint64_t> starts_;
};

// Where an old entry's local header was, to be put back if the new archive is given up.
struct OldPlace {
  size_t position;
  uint32_t relOffsetLH;
  uint64_t offset64;
  bool huge;
};

}  // namespace

std::wstring TZipArchiver::EventNameOf(const TDirItem& item) const {
  std::wstring name = item.Operation == TZipProcessOperation::poUpdate ? item.Name.Wide() : SourcePathOf(item);
  // Stored names show backslashes; source paths keep the platform's own separators.
  if (item.Operation == TZipProcessOperation::poUpdate || kPathSep == L'\\')
    std::replace(name.begin(), name.end(), L'/', L'\\');
  return name;
}

MemberResult TZipArchiver::WriteEntry(TDirItem& item, IFile& out, const PreparedMember* prepared) {
  const std::wstring path = SourcePathOf(item);
  MemberWriteOptions options;
  options.zip64Mode = Zip64Mode;
  options.unicodeNames = UnicodeFilenames;
  options.oemNames = Options.OEMFileNames;
  options.componentName = Name;
  options.sourcePath = path;
  options.pool = &Pool();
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
  callbacks.writeData = [this](IFile& to, const uint8_t* data, size_t size) { return WriteData(to, data, size); };
  callbacks.sourceGrew = [this, &path](uint64_t, uint64_t) {
    // A retried entry may grow again; it is named once.
    if (grownFiles_.empty() || grownFiles_.back() != path) grownFiles_.push_back(path);
  };

  if (item.IsFolder()) return WriteMember(out, item, nullptr, options, callbacks);
  if (path.size() > 259 && path.rfind(L"\\\\?\\", 0) != 0) Raise(err::kPathTooLong, {path});
  // A file read ahead without fault is written from that reading; one that could not be read
  // ahead is opened now, so that its failure comes at its turn as with one thread.
  options.keepReuseRecords = KeepReuseRecords;
  bool refused = false;
  options.reuseRefused = &refused;
  entryCopiedCrc_.reset();
  options.copiedDataCrc = &entryCopiedCrc_;
  // Names a file whose old data had its CRC but not its bytes, once, however often retried.
  auto noteRefused = [&] {
    if (refused && (reuseRefused_.empty() || reuseRefused_.back() != path)) reuseRefused_.push_back(path);
  };
  // A member that fails half-way is written again or dropped: what it took over so far counts
  // for nothing.
  const uint64_t reusedBefore = reusedBytes_;
  auto write = [&](IFile* source) {
    try {
      return WriteMember(out, item, source, options, callbacks);
    } catch (...) {
      reusedBytes_ = reusedBefore;
      entryCopiedCrc_.reset();
      throw;
    }
  };
  if (prepared) {
    options.prepared = prepared;
    if (prepared->reused) options.reusedBytes = &reusedBytes_;
    refused = prepared->reuseRefused;
    noteRefused();
    return write(nullptr);
  }
  FsError error;
  auto source = fs_.Open(path, FileAccess::Read, SourceShare(), &error);
  if (!source) Raise(err::kCannotOpenFile, {path}, error);
  if (previous_) {
    options.previous = previous_;
    options.reusedBytes = &reusedBytes_;
  }
  const MemberResult result = write(source.get());
  noteRefused();
  return result;
}

DeflatePool& TZipArchiver::Pool() {
  if (!deflatePool_ || deflatePool_->Threads() != std::clamp(CompressionThreads, 1, kMaxCompressionThreads))
    deflatePool_ = std::make_unique<DeflatePool>(CompressionThreads);
  return *deflatePool_;
}

void TZipArchiver::ReadSmallFilesAhead(SmallFilesAhead& ahead, size_t& next) {
  if (!ahead.Hungry()) return;
  TZipDirArray& items = dir_->Items();
  for (; next < items.Count() && !ahead.Full(); ++next) {
    const TDirItem& item = items[next];
    if (!item.Modified || item.IsFolder() || item.CompressionMethod != 8) continue;
    // Files of more than one block are read at their turn and split among the workers then.
    const uint64_t block = DeflateBlockSize(item.CompressionMode);
    if (item.Zip64ExtInfo.uncompSize == 0 || item.Zip64ExtInfo.uncompSize > block) continue;
    const std::wstring path = SourcePathOf(item);
    if (path.size() > 259 && path.rfind(L"\\\\?\\", 0) != 0) continue;
    // One that may keep its old data is read and checked ahead, and deflated only if it changed.
    const std::optional<OldBlock> old = previous_ ? previous_->WholeCandidate(item) : std::nullopt;
    ahead.Add(path, item.CompressionMode, item.Zip64ExtInfo.uncompSize, old);
  }
  ahead.Send();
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
  reusedBytes_ = 0;
  reuseRefused_.clear();
  writtenCopies_.clear();
  writtenArchive_ = AbsoluteFileName();
  FProcessedFileNo = 0;
  FProgressCancel = false;
  FProgressEnabled = true;
  updateCount_ = 0;
  operation_ = TZipProcessOperation::poDelete;
  for (const auto& item : items)
    if (item.Modified) { operation_ = item.Operation; break; }

  std::sort(replacedOld_.begin(), replacedOld_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // The old version of a replaced entry is found by its position, never guessed.
  auto oldVersionOf = [this](size_t position) -> const TDirItem& {
    auto it = std::lower_bound(replacedOld_.begin(), replacedOld_.end(), position,
                               [](const auto& entry, size_t p) { return entry.first < p; });
    if (it == replacedOld_.end() || it->first != position) Raise(err::kNameIndex);
    return it->second;
  };
  const size_t oldCount = updateOldCount_;
  const bool inPlace = oldCount == 0 && stream_->Size() <= kEndSize;
  const TZipDirManager::Layout oldLayout = dir_->GetLayout();
  std::unique_ptr<IFile> next;
  std::wstring nextPath;
  std::vector<OldPlace> moved;  // old entries whose offsets now describe the new archive

  auto rollback = [&] {
    writtenCopies_.clear();
    if (next) {
      next.reset();
      fs_.Delete(nextPath);
    }
    if (!dir_) return;  // the archive was released: there is nothing left to put back
    for (const OldPlace& p : moved) {
      TDirItem& item = items[p.position];
      item.CentralDir.relOffsetLH = p.relOffsetLH;
      item.Zip64ExtInfo.relOffsetLH = p.offset64;
      item.bHugeFile = p.huge;
    }
    moved.clear();
    dir_->Bind(stream_.get());
    dir_->SetLayout(oldLayout);
    RestoreOldEntries();
    if (inPlace) {
      if (!stream_->Seek(0) || !stream_->Truncate()) Raise(err::kWriteError);
      dir_->SaveDir(true, Options.OEMFileNames);
    }
  };

  // The previous archive is read while this one is written, and closed at the end.
  std::unique_ptr<PreviousArchive> previous;
  if (!ReuseFrom.empty() && MakeAbsolutePath(ReuseFrom, fs_.CurrentFolder()) != AbsoluteFileName())
    previous = PreviousArchive::Open(fs_, ReuseFrom, Options.OEMFileNames);
  previous_ = previous.get();
  // Every unchanged file may be copied whole: room for all at once, not twice that by growing.
  if (previous_) writtenCopies_.reserve(static_cast<size_t>(FProcessedFileCount));
  struct ForgetPrevious {
    PreviousArchive*& p;
    ~ForgetPrevious() { p = nullptr; }
  } forget{previous_};

  try {
    DoOverallProgress(0, TZipProgressPhase::ppStart);
    if (FProgressCancel) {
      rollback();
      return;
    }
    IFile* target = stream_.get();
    OldExtents extents;
    if (inPlace) {
      if (!stream_->Seek(0) || !stream_->Truncate()) Raise(err::kWriteError);
    } else {
      next = CreateBeside(FileName, nextPath);
      if (!next) Raise(err::kWriteError);
      target = next.get();
      for (size_t i = 0; i < oldCount; ++i)
        extents.Add(items[i].Modified ? oldVersionOf(i).LocalHeaderOffset() : items[i].LocalHeaderOffset());
      extents.Close(oldLayout.centralDirOffset);
    }
    // Dropped unwritten when the new archive is given up.
    BufferedOutput buffered(*target);
    if (Options.FlushBuffers || next) buffered.FlushAhead();
    IFile* out = &buffered;
    std::vector<uint8_t> buffer;
    std::vector<uint64_t> newOffset(oldCount, 0);
    // Copies an old entry as it is, through the disk-full handling; false when cancelled there.
    auto copyOld = [&](const TDirItem& old) {
      uint64_t from = old.LocalHeaderOffset();
      uint64_t length = extents.LengthAt(from);
      if (length == 0 || !stream_->Seek(from)) Raise(err::kWriteError);
      // An entry whose data claims more than its place would, once copied, overlap the next one.
      if (old.CompressedSize() > length || kLocalHeaderSize + old.CentralDir.nameLength > length - old.CompressedSize())
        Raise(err::kCorruptEntry);
      buffer.resize(static_cast<size_t>(std::min<uint64_t>(length, kCopyBlock)));
      while (length > 0) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(length, buffer.size()));
        if (stream_->Read(buffer.data(), n) != n) Raise(err::kWriteError);
        if (!WriteData(*out, buffer.data(), n)) return false;
        length -= n;
      }
      return true;
    };

    // With several threads, small files are read ahead and deflated while earlier ones are
    // written; whatever is still ahead when the loop ends is thrown away.
    std::unique_ptr<SmallFilesAhead> ahead;
    if (Pool().Threads() > 1) ahead = std::make_unique<SmallFilesAhead>(Pool(), fs_, SourceShare(),
                                                                        previous_ ? previous_->Reader() : OldBytesReader());
    size_t nextAhead = 0;

    bool aborted = false;
    for (size_t i = 0; i < items.Count() && !FProgressCancel && !aborted; ++i) {
      TDirItem& item = items[i];
      if (!item.Modified) {
        if (i >= oldCount) Raise(err::kNameIndex);
        newOffset[i] = out->Position();
        if (!copyOld(item)) break;
        continue;
      }
      const uint64_t start = out->Position();
      const std::wstring eventName = EventNameOf(item);
      // Taken before the file's first event: what was read ahead was read before it too.
      std::optional<PreparedMember> prepared;
      if (ahead) {
        nextAhead = std::max(nextAhead, i);
        ReadSmallFilesAhead(*ahead, nextAhead);
        if (!item.IsFolder()) prepared = ahead->Take(SourcePathOf(item));
      }
      for (;;) {
        try {
          DoFileProgress(eventName, 0, TZipProgressPhase::ppStart);
          if (FProgressCancel) break;
          if (WriteEntry(item, *out, prepared ? &*prepared : nullptr) == MemberResult::Cancelled) break;
          if (entryCopiedCrc_)
            writtenCopies_.Add(start, {item.CompressedSize(), item.UncompressedSize(), item.CentralDir.crc32, *entryCopiedCrc_});
          FProcessedFilesSize += item.Zip64ExtInfo.uncompSize;
          DoFileProgress(eventName, 100, TZipProgressPhase::ppEnd);
          item.Modified = false;
          if (i < oldCount) newOffset[i] = UINT64_MAX;  // written anew, not copied
          break;
        } catch (const EZipException& e) {
          if (!out->Seek(start) || !out->Truncate()) Raise(err::kWriteError);
          TZipAction action = DoProcessFileFailure(eventName, e);
          if (action == TZipAction::fxaRetry) continue;
          if (action == TZipAction::fxaAbort) {
            aborted = true;
          } else if (item.Operation == TZipProcessOperation::poUpdate) {
            // The replaced entry keeps its old version; the saved copy stays for a rollback.
            item = oldVersionOf(i);
            newOffset[i] = start;
            copyOld(item);
          } else {
            items.Remove(i--);
            if (nextAhead > 0) --nextAhead;  // the files after it moved down by one
          }
          break;
        }
      }
      ++FProcessedFileNo;
    }
    if (!FProgressCancel && !aborted) DrainOutput(buffered);
    if (FProgressCancel || aborted) {
      rollback();
      return;
    }
    // The copied entries' headers now lie where the new archive has them.
    for (size_t i = 0; i < oldCount; ++i) {
      if (newOffset[i] == UINT64_MAX || items[i].Modified) continue;
      TDirItem& item = items[i];
      moved.push_back({i, item.CentralDir.relOffsetLH, item.Zip64ExtInfo.relOffsetLH, item.bHugeFile});
      item.SetLocalHeaderOffset(newOffset[i], item.CentralDir.relOffsetLH == kEscape32);
    }
    dir_->Bind(out);
    dir_->SaveDir(true, Options.OEMFileNames);
    if (!buffered.Drain()) Raise(err::kWriteError);
    dir_->Bind(target);
    DoOverallProgress(100, TZipProgressPhase::ppEnd);
    if (FProgressCancel) {
      rollback();
      return;
    }
    // The new archive must be on the disk before it replaces the old one.
    if ((Options.FlushBuffers || next) && !target->Flush()) Raise(err::kWriteError);
    if (next) ReplaceWithNew(std::move(next), nextPath);
    moved.clear();
    for (auto& item : items) item.Modified = false;
    replacedOld_.clear();
    updateOldCount_ = items.Count();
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
