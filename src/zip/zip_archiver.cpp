/*
 * Opens, creates and closes a zip archive, and brackets changes to it in updates that are
 * committed or undone. OpenArchive sets up the stream and the directory manager, which works on
 * the stream through a raw pointer and must be bound again when the stream is swapped.
 * BeginUpdate, EndUpdate and CancelUpdate count nested brackets over the directory's entry list,
 * and the outermost EndUpdate runs CommitUpdate. Full disks and failing files are put to the event
 * handlers first, with an exception or a prompt as the fallback.
 */
#include "zip/zip_archiver.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>

#include "zip/archive_lock.hpp"
#include "zip/block_deflate.hpp"
#include "zip/buffered_output.hpp"

namespace brv::zip {

TZipArchiver::TZipArchiver(IFileSystem& fileSystem)
    : fs_(fileSystem), defaultPrompt_(std::make_unique<ConsoleFailurePrompt>()) {}

TZipArchiver::~TZipArchiver() {
  try {
    // An update still open is committed here, not dropped; call CancelUpdate first to discard it.
    CloseArchive();
  } catch (...) {
    // Destroying the component must not throw; CloseArchive already swallows what it can.
  }
}

void TZipArchiver::Raise(int nativeError, const std::vector<std::wstring>& args, const FsError& reason) const {
  throw EZipException(nativeError, args, Name, reason);
}

void TZipArchiver::SetCompressionLevel(TZipCompressionLevel level) {
  level_ = level;
  switch (level) {
    case TZipCompressionLevel::clNone: mode_ = 0; break;
    case TZipCompressionLevel::clFastest: mode_ = 1; break;
    case TZipCompressionLevel::clNormal: mode_ = 6; break;
    case TZipCompressionLevel::clMax: mode_ = 9; break;
  }
}

// Keeps the exact mode and derives the nearest named level: mode 4 reports clNormal, yet setting
// clNormal through SetCompressionLevel gives mode 6.
void TZipArchiver::SetCompressionMode(int mode) {
  if (mode < 0 || mode > 9) Raise(err::kBadCompressionMode);
  mode_ = mode;
  level_ = mode == 0   ? TZipCompressionLevel::clNone
           : mode <= 3 ? TZipCompressionLevel::clFastest
           : mode <= 6 ? TZipCompressionLevel::clNormal
                       : TZipCompressionLevel::clMax;
}

const TZipDirArray& TZipArchiver::Entries() const {
  static const TZipDirArray empty;
  return dir_ ? dir_->Items() : empty;
}

std::wstring TZipArchiver::AbsoluteBaseDir() const {
  std::wstring cwd = fs_.CurrentFolder();
  return BaseDir.empty() ? MakeAbsolutePath(cwd, cwd) : MakeAbsolutePath(BaseDir, cwd);
}

std::wstring TZipArchiver::AbsoluteFileName() const { return MakeAbsolutePath(FileName, fs_.CurrentFolder()); }

static bool FileNamePartEmpty(const std::wstring& path) { return path.empty() || IsPathSep(path.back()); }

// The sharing rule sits in the high half of the low byte, the access in its lowest two bits: 0x22
// gives FileShare::Read here and FileAccess::ReadWrite in AccessOfMode.
static FileShare ShareOfMode(uint16_t mode) {
  switch (mode & 0xF0) {
    case 0x20: return FileShare::Read;
    case 0x30: return FileShare::Write;
    case 0x40: return FileShare::ReadWrite;
    default: return FileShare::None;  // compatibility and exclusive both allow no sharing
  }
}

static FileAccess AccessOfMode(uint16_t mode) {
  switch (mode & 0x03) {
    case 1: return FileAccess::Write;
    case 2: return FileAccess::ReadWrite;
    default: return FileAccess::Read;
  }
}

void TZipArchiver::OpenArchive() {
  if (FileNamePartEmpty(FileName)) Raise(err::kBlankFileName);
  uint16_t mode = kModeCreate;
  if (fs_.Stat(FileName)) {
    // The probing handle is a temporary, gone at the end of this statement, so it does not stand
    // in the way of the real open below.
    mode = fs_.Open(FileName, FileAccess::ReadWrite, FileShare::Read) ? kModeReadWriteDenyWrite : kModeReadDenyNone;
  }
  OpenArchive(mode);
}

// A blank or missing file name is refused before the current archive is touched. Past those checks
// the current archive is closed, so a later failure leaves nothing open.
void TZipArchiver::OpenArchive(uint16_t mode) {
  if (FileNamePartEmpty(FileName)) Raise(err::kBlankFileNameWithMode);
  // A missing file on a removable drive passes this check and fails at the open itself, with
  // kCannotOpenFile.
  if (mode != kModeCreate && !fs_.Stat(FileName) && !fs_.IsRemovable(AbsoluteFileName()))
    Raise(err::kArchiveNotFound, {FileName});
  if (active_) CloseArchive();
  ReleaseArchive();
  // What was proven while writing holds for the test of that archive alone.
  if (AbsoluteFileName() != writtenArchive_) {
    writtenCopies_.clear();
    writtenArchive_.clear();
  }
  FsError error;
  if (mode == kModeCreate) {
    stream_ = fs_.Create(FileName, FileShare::None, &error);
    if (!stream_) Raise(err::kCannotCreateFile, {FileName}, error);
    dir_ = std::make_unique<TZipDirManager>(stream_.get(), Name, true);
  } else {
    stream_ = fs_.Open(FileName, AccessOfMode(mode), ShareOfMode(mode), &error);
    if (!stream_) Raise(err::kCannotOpenFile, {FileName}, error);
    dir_ = std::make_unique<TZipDirManager>(stream_.get(), Name, false);
    try {
      if (!dir_->HasCentralDirEnd(OpenCorruptedArchives)) Raise(err::kNoEndRecord);
      dir_->LoadDir(OpenCorruptedArchives, Options.OEMFileNames);
    } catch (...) {
      // active_ is still false here, so CloseArchive would not commit or save anything; releasing
      // drops the half-loaded directory and lets the file go.
      ReleaseArchive();
      throw;
    }
  }
  openMode_ = mode;
  active_ = true;
  if (AfterOpen) AfterOpen(this);
}

// A new file beside `path`, under a name nobody could have prepared: it must not exist in any form.
std::unique_ptr<IFile> TZipArchiver::CreateBeside(const std::wstring& path, std::wstring& created, FsError* error) {
  static std::atomic<uint32_t> counter{0};
  // Drawn once: starting the system's random source can cost more than a small change.
  static const uint32_t processSalt = std::random_device{}();
  const uint32_t salt = processSalt ^ static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 32; ++attempt) {
    wchar_t suffix[32];
    // The sum wraps at 32 bits. The multiplier is odd, so different counter values give different
    // products, and the attempts of one call never repeat a name.
    std::swprintf(suffix, 32, L".%08x.tmp", salt + 0x9E3779B9u * ++counter);
    created = path + suffix;
    if (auto file = fs_.CreateNew(created, error)) return file;
  }
  return nullptr;
}

// Moves the complete new archive over the old one and holds it open as the old one was held.
void TZipArchiver::ReplaceWithNew(std::unique_ptr<IFile> next, const std::wstring& nextPath) {
  next.reset();
  // An open file cannot be replaced on Windows, so the old archive is let go for the move.
  stream_.reset();
  FsError notReplaced;
  const bool replaced = fs_.Replace(nextPath, FileName, &notReplaced);
  // The failure is reported only at the end, after the archive under FileName is open and bound
  // again, so the caller gets the exception with a usable component.
  if (!replaced) fs_.Delete(nextPath);
  const bool created = openMode_ == kModeCreate;
  FsError error;
  // kModeCreate needs its own case: its access bits are 0, which AccessOfMode would turn into
  // read-only, and creating again would empty the archive.
  stream_ = fs_.Open(FileName, created ? FileAccess::ReadWrite : AccessOfMode(openMode_),
                     created ? FileShare::None : ShareOfMode(openMode_), &error);
  if (!stream_) {
    ReleaseArchive();
    Raise(err::kCannotOpenFile, {FileName}, error);
  }
  dir_->Bind(stream_.get());
  if (!replaced) Raise(err::kWriteError, {}, notReplaced);
}

void TZipArchiver::ReleaseArchive() {
  active_ = false;
  updateCount_ = 0;
  replacedOld_.clear();
  updateOldCount_ = 0;
  // The directory goes before the stream it points to.
  dir_.reset();
  stream_.reset();
}

void TZipArchiver::CloseArchive() {
  if (active_) {
    if (InUpdate()) {
      try {
        // One commit covers all nesting levels, however many EndUpdate calls are outstanding.
        CommitUpdate();
      } catch (const std::exception&) {
        // Closing goes on: the commit has rolled the archive back already.
      }
      updateCount_ = 0;
    }
    if (stream_->Size() == 0) {
      try {
        // An archive created but never written to is zero bytes long and would lack the end record
        // OpenArchive looks for.
        dir_->SaveDir(true, Options.OEMFileNames);
      } catch (const std::exception&) {
        // An archive that cannot even take its end record is reported when it is tested.
      }
    }
  }
  ReleaseArchive();
}

void TZipArchiver::BeginUpdate() {
  if (!active_) Raise(err::kNotOpen);
  if (updateCount_ == 0) {
    // kModeCreate is named separately because its access bits are 0, just like those of the
    // read-only 0x40.
    bool writable = openMode_ == kModeCreate || (openMode_ & 0x03) != 0;
    if (!writable) Raise(err::kReadOnly);
    // AddPending reads Modified to tell entries added in this update from old ones, whose previous
    // version it must save for an undo.
    for (auto& item : dir_->Items()) item.Modified = false;
    updateOldCount_ = dir_->Items().Count();
    replacedOld_.clear();
    // Left empty for the first CollectFiles of the update to fill; later collections keep that
    // base even if BaseDir changes.
    updateBase_.clear();
  }
  ++updateCount_;
}

// With 5 old entries, 2 added and the one at position 3 replaced, the list is cut back to 5 and
// position 3 gets its saved version. Reindexing comes last, once the list is final.
void TZipArchiver::RestoreOldEntries() {
  TZipDirArray& items = dir_->Items();
  items.Truncate(updateOldCount_);
  for (auto& [position, old] : replacedOld_)
    if (position < items.Count()) items[position] = std::move(old);
  replacedOld_.clear();
  for (auto& item : items) item.Modified = false;
  items.Reindex();
}

void TZipArchiver::EndUpdate() {
  if (updateCount_ <= 0) Raise(22);
  // The count is already 0 while the commit runs, so a CancelUpdate after a failed commit does not
  // restore the entries a second time.
  if (--updateCount_ == 0) CommitUpdate();
}

// Ends every nesting level at once; an EndUpdate still due from an outer bracket will then raise.
void TZipArchiver::CancelUpdate() {
  if (updateCount_ > 0 && dir_) RestoreOldEntries();
  updateCount_ = 0;
}

void TZipArchiver::DoOverallProgress(double progress, TZipProgressPhase phase) {
  if (OnOverallProgress && FProgressEnabled) OnOverallProgress(this, progress, operation_, phase, FProgressCancel);
}

void TZipArchiver::DoFileProgress(const std::wstring& fileName, double progress, TZipProgressPhase phase) {
  if (OnFileProgress && FProgressEnabled) OnFileProgress(this, fileName, progress, operation_, phase, FProgressCancel);
}

// An assigned handler decides alone, aborts included, and its answer starts as fxaIgnore. Without
// one, kAbort ends the run unasked and other errors go to the prompt.
TZipAction TZipArchiver::DoProcessFileFailure(const std::wstring& fileName, const EZipException& e) {
  TZipAction action = TZipAction::fxaIgnore;
  if (OnProcessFileFailure) {
    OnProcessFileFailure(this, fileName, operation_, e.NativeError(), e.ErrorCode(), e.Message(), action);
    return action;
  }
  if (e.NativeError() == err::kAbort) return TZipAction::fxaAbort;
  IFailurePrompt& prompt = FailurePrompt ? *FailurePrompt : *defaultPrompt_;
  if (e.NativeError() == err::kPathTooLong) return prompt.Ask(e.Message(), false);
  return prompt.Ask(EZipException::Format(L"%s. File processing error, possibly disk is full", {e.Message()}), true);
}

// Without a handler this throws, so false always means the user cancelled.
bool TZipArchiver::GoOnAfterDiskFull() {
  if (!OnDiskFull) Raise(err::kDiskFull);
  bool cancel = false;
  OnDiskFull(this, 0, FileName, cancel);
  if (cancel) FProgressCancel = true;
  return !cancel;
}

bool TZipArchiver::WriteData(IFile& out, const uint8_t* data, size_t size) {
  for (;;) {
    uint64_t start = out.Position();
    if (out.Write(data, size) == size) return true;
    if (!GoOnAfterDiskFull()) return false;
    // A short write may have moved the position. If 1000 of 4096 bytes went out, the retry goes
    // back to the start and writes all 4096 again.
    if (!out.Seek(start)) Raise(err::kWriteError);
  }
}

bool TZipArchiver::DrainOutput(BufferedOutput& out) {
  while (!out.Drain())
    if (!GoOnAfterDiskFull()) return false;
  return true;
}

// Settings not named here, such as BaseDir and TempDir, keep their values, so this is no full
// reset.
void ApplyProgramSettings(TZipArchiver& archiver) {
  archiver.Name = L"Archiver";
  archiver.SetCompressionLevel(TZipCompressionLevel::clFastest);
  archiver.SetCompressionMode(1);
  archiver.Zip64Mode = TZip64Mode::zmAuto;
  archiver.UnicodeFilenames = true;
  archiver.ExtractCorruptedFiles = false;
  archiver.OpenCorruptedArchives = true;
  archiver.Options.ShareMode = TZipShareMode::smShareCompat;
  archiver.Options.FlushBuffers = true;
  archiver.Options.OEMFileNames = true;
}

}  // namespace brv::zip
