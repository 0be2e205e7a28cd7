// Adding: which files are taken, under which stored names, and the update bracket around it.
#include <cwctype>
#include <mutex>

#include "zip/archive_lock.hpp"
#include "zip/zip_archiver.hpp"

namespace brv::zip {
namespace {

wchar_t Fold(wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); }

bool WildcardMatch(const std::wstring& text, const std::wstring& mask) {
  size_t t = 0, m = 0, starT = std::wstring::npos, starM = std::wstring::npos;
  while (t < text.size()) {
    if (m < mask.size() && (mask[m] == L'?' || Fold(mask[m]) == Fold(text[t]))) {
      ++t;
      ++m;
    } else if (m < mask.size() && mask[m] == L'*') {
      starM = m++;
      starT = t;
    } else if (starM != std::wstring::npos) {
      m = starM + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == L'*') ++m;
  return m == mask.size();
}

bool StartsWithFolded(const std::wstring& text, const std::wstring& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (IsPathSep(text[i]) && IsPathSep(prefix[i])) continue;
    if (Fold(text[i]) != Fold(prefix[i])) return false;
  }
  return true;
}

size_t LastSep(const std::wstring& s) {
  for (size_t i = s.size(); i-- > 0;)
    if (s[i] == L'/' || s[i] == L'\\') return i;
  return std::wstring::npos;
}

// Names compare without regard to case on Windows only; elsewhere "A" and "a" are two files.
bool SamePath(const std::wstring& a, const std::wstring& b) {
#ifdef _WIN32
  return a.size() == b.size() && StartsWithFolded(a, b);
#else
  return a == b;
#endif
}

}  // namespace

bool TZipArchiver::MatchesMask(const std::wstring& name, const std::wstring& mask) {
  if (mask == L"*.*" || mask == L"*") return true;
  size_t maskSep = LastSep(mask);
  if (maskSep == std::wstring::npos) {
    size_t sep = LastSep(name);
    return WildcardMatch(sep == std::wstring::npos ? name : name.substr(sep + 1), mask);
  }
  if (WildcardMatch(name, mask)) return true;
  // A folder mask ending in "*.*" takes everything below that folder.
  if (mask.size() >= 3 && mask.compare(mask.size() - 3, 3, L"*.*") == 0)
    return StartsWithFolded(name, mask.substr(0, maskSep + 1));
  return false;
}

std::wstring TZipArchiver::MakeStoredName(const std::wstring& path) const {
  return StoredNameBelow(MakeAbsolutePath(path, fs_.CurrentFolder()), AbsoluteBaseDir());
}

// MakeStoredName for an absolute path and an absolute base folder.
std::wstring TZipArchiver::StoredNameBelow(const std::wstring& path, const std::wstring& absoluteBase) const {
  std::wstring full = path;
  while (full.size() > 1 && IsPathSep(full.back())) full.pop_back();
  if (full.size() > 1 && full.back() == L'.' && IsPathSep(full[full.size() - 2])) full.pop_back();
  std::wstring base = absoluteBase;
  while (base.size() > 1 && IsPathSep(base.back())) base.pop_back();
  std::wstring name = full;
  if (StartsWithFolded(full, base) && full.size() > base.size() && IsPathSep(full[base.size()])) {
    name = full.substr(base.size() + 1);
  } else if (base.size() == 1 && IsPathSep(base[0])) {
    name = full.substr(1);
  }
  // Outside the base folder the absolute path stays, without its drive or server.
  size_t colon = name.find(L':');
  if (colon != std::wstring::npos) {
    name = name.substr(colon + 1);
  } else if (name.size() >= 2 && IsPathSep(name[0]) && IsPathSep(name[1])) {
    size_t server = name.find_first_of(L"\\/", 2);
    name = server == std::wstring::npos ? L"" : name.substr(server);
  }
  if (!name.empty() && IsPathSep(name[0])) name.erase(0, 1);
  for (auto& c : name)
    if (c == L'\\') c = L'/';
  return name;
}

void TZipArchiver::AddFiles(const std::wstring& FileMask, uint32_t SearchAttr, const std::wstring& ExclusionMask) {
  if (!active_) Raise(err::kNotOpen);
  std::vector<std::wstring> exclusions;
  if (!ExclusionMask.empty()) exclusions.push_back(ExclusionMask);
  // The archive must never contain itself: it may lie inside the folder being packed.
  exclusions.push_back(AbsoluteFileName());
  linksNotFollowed_.clear();
  ignoredFolders_.clear();
  grownFiles_.clear();
  collectAborted_ = false;
  BeginUpdate();
  try {
    {
      std::lock_guard<std::recursive_mutex> guard(ArchiveLock());
      CollectFiles(FileMask, SearchAttr, exclusions);
    }
    // An abort while listing ends the add before anything is written, as one while writing would.
    if (collectAborted_) {
      CancelUpdate();
      return;
    }
    EndUpdate();
  } catch (...) {
    CancelUpdate();
    throw;
  }
}

void TZipArchiver::CollectFiles(const std::wstring& mask, uint32_t searchAttr,
                                const std::vector<std::wstring>& exclusions) {
  std::wstring base = AbsoluteBaseDir();
  collectBase_ = base;
  // One base per update lets the entries of this collection find their sources from their names.
  if (updateBase_.empty()) updateBase_ = base;
  size_t sep = LastSep(mask);
  if (sep == std::wstring::npos) {
    SearchFolder(base, mask, searchAttr, exclusions);
  } else {
    std::wstring folder = MakeAbsolutePath(mask.substr(0, sep), base);
    SearchFolder(folder, mask.substr(sep + 1), searchAttr, exclusions);
  }
}

std::optional<std::vector<FileInfo>> TZipArchiver::ListFolder(const std::wstring& folder) {
  for (;;) {
    FsError error;
    if (auto listing = fs_.List(folder, &error)) return listing;
    // A folder that cannot be listed would silently leave its whole subtree out, so it fails
    // like a file that cannot be read, and the handler decides.
    operation_ = TZipProcessOperation::poAdd;
    const TZipAction action =
        DoProcessFileFailure(folder, EZipException(err::kCannotListFolder, {folder}, Name, error));
    if (action == TZipAction::fxaRetry) continue;
    if (action == TZipAction::fxaAbort) {
      collectAborted_ = true;
    } else {
      ignoredFolders_.push_back(folder);
    }
    return std::nullopt;
  }
}

void TZipArchiver::SearchFolder(const std::wstring& folder, const std::wstring& pattern, uint32_t searchAttr,
                                const std::vector<std::wstring>& exclusions) {
  auto excluded = [&](const std::wstring& full) {
    for (const auto& mask : exclusions) {
      bool isPath = LastSep(mask) != std::wstring::npos;
      if (isPath && mask.find_first_of(L"*?") == std::wstring::npos ? SamePath(full, mask) : MatchesMask(full, mask))
        return true;
    }
    return false;
  };
  // Every file is taken whatever else its attributes say (temporary, sparse, encrypted,
  // offline...); only hidden, system and volume-label files need their bit in the mask.
  const uint32_t refused = ~searchAttr & (attr::kHidden | attr::kSystem | attr::kVolumeLabel);
  std::optional<std::vector<FileInfo>> listing = ListFolder(folder);
  if (!listing) return;
  for (const auto& info : *listing) {
    if (info.attributes & attr::kFolder) continue;
    if (!MatchesMask(info.name, pattern)) continue;
    if (info.attributes & refused) continue;
    std::wstring full = JoinPath(folder, info.name);
    if (excluded(full)) continue;
    AddPending(full, info, false);
  }
  if (!(searchAttr & attr::kFolder) && !Options.Recurse) return;
  for (const auto& info : *listing) {
    if (collectAborted_) return;
    if (!(info.attributes & attr::kFolder)) continue;
    std::wstring full = JoinPath(folder, info.name);
    if (excluded(full)) continue;
    // A junction or folder link may lead into a loop or onto another drive: it is named to the
    // caller and neither stored nor followed.
    if (info.attributes & attr::kReparsePoint) {
      linksNotFollowed_.push_back(full);
      continue;
    }
    if ((searchAttr & attr::kFolder) && MatchesMask(info.name, pattern)) {
      AddPending(full, info, true);
      SearchFolder(full, pattern, searchAttr, exclusions);
    } else if (Options.Recurse) {
      SearchFolder(full, pattern, searchAttr, exclusions);
    }
  }
}

std::wstring TZipArchiver::SourcePathOf(const TDirItem& item) const {
  if (!item.SrcFileName().empty()) return item.SrcFileName();
  std::wstring relative = item.Name;
  if (!relative.empty() && relative.back() == L'/') relative.pop_back();
  for (auto& c : relative)
    if (c == L'/') c = kPathSep;
  return JoinPath(updateBase_, relative);
}

void TZipArchiver::AddPending(const std::wstring& fullPath, const FileInfo& info, bool folder) {
  bool confirm = true;
  if (OnConfirmProcessFile) OnConfirmProcessFile(this, fullPath, TZipProcessOperation::poAdd, confirm);
  if (!confirm) return;
  TDirItem item;
  std::wstring stored = StoredNameBelow(fullPath, collectBase_);
  if (stored.empty()) return;
  if (folder) stored += L'/';
  item.Name = stored;
  // The source is opened by the form that has no length limit once it is too long for the
  // ordinary one.
  const std::wstring source = fullPath.size() > kMaxPlainPath ? ExtendedLengthPath(fullPath) : fullPath;
  if (SourcePathOf(item) != source) item.SetSrcFileName(source);
  std::optional<uint32_t> dos;
  if (!folder)
    if (auto local = fs_.ToLocal(info.lastWrite)) dos = PackDosDateTime(*local);
  // Folders, and times the DOS format cannot hold, get the time of archiving.
  if (!dos) dos = PackDosDateTime(fs_.NowLocal());
  auto& cd = item.CentralDir;
  cd.lastModTime = DosTimeWord(dos.value_or(0));
  cd.lastModDate = DosDateWord(dos.value_or(0));
  cd.externalAttr = info.attributes;
  item.CompressionMethod = folder ? 0 : MethodForNewEntries();
  item.CompressionMode = folder ? 0 : mode_;
  for (const auto& mask : NoCompressionMasks)
    if (!folder && MatchesMask(fullPath, mask)) item.CompressionMethod = 0;
  cd.compMethod = item.CompressionMethod;
  cd.crc32 = folder ? 0 : 0xFFFFFFFF;
  cd.genPurposeFlag = folder ? kFlagFolder : 0;
  item.Modified = true;
  item.Zip64ExtInfo.uncompSize = folder ? 0 : info.size;
  cd.unCompSize = static_cast<uint32_t>(std::min<uint64_t>(item.Zip64ExtInfo.uncompSize, kEscape32 - 1));
  item.bHugeFile = item.Zip64ExtInfo.uncompSize >= kEscape32 || Zip64Mode == TZip64Mode::zmAlways;

  std::optional<size_t> existing = dir_->Items().Find(stored);
  if (!existing) {
    item.Operation = TZipProcessOperation::poAdd;
    dir_->Items().Add(std::move(item));
    return;
  }
  TDirItem& old = dir_->Items()[*existing];
  bool replace = true;
  switch (Options.OverwriteMode) {
    case TZipOverwriteMode::omAlways: break;
    case TZipOverwriteMode::omNever: replace = false; break;
    case TZipOverwriteMode::omIfNewer:
    case TZipOverwriteMode::omIfOlder: {
      uint32_t oldDos = uint32_t(old.CentralDir.lastModDate) << 16 | old.CentralDir.lastModTime;
      uint32_t newDos = uint32_t(cd.lastModDate) << 16 | cd.lastModTime;
      replace = Options.OverwriteMode == TZipOverwriteMode::omIfNewer ? newDos > oldDos : newDos < oldDos;
      break;
    }
    case TZipOverwriteMode::omPrompt: {
      std::wstring dest = old.Name;
      if (OnConfirmOverwrite) OnConfirmOverwrite(this, fullPath, dest, replace);
      break;
    }
  }
  if (!replace) return;
  // An entry added earlier in this same update stays an add.
  item.Operation = old.Modified ? old.Operation : TZipProcessOperation::poUpdate;
  if (!old.Modified && *existing < updateOldCount_) replacedOld_.emplace_back(*existing, std::move(old));
  old = std::move(item);
}

}  // namespace brv::zip
