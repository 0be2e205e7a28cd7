/*
 * Copies and edits single archive entries and keeps the entry list with its name index. Comment
 * and source path sit in a side record that is allocated on first need, while extra fields live
 * behind the name in one allocation. The list finds names through an open-addressed hash table
 * that stores positions, so removals and names changed in place need a Reindex before the next
 * Find.
 */
#include "zip/zip_dir_item.hpp"

#include <algorithm>
#include <cwctype>

namespace brv::zip {

TDirItem::TDirItem(const TDirItem& other)
    : CentralDir(other.CentralDir),
      Zip64ExtInfo(other.Zip64ExtInfo),
      Name(other.Name),
      UnicodeFieldAt(other.UnicodeFieldAt),
      CompressionMethod(other.CompressionMethod),
      CompressionMode(other.CompressionMode),
      Operation(other.Operation),
      bHugeFile(other.bHugeFile),
      Modified(other.Modified),
      Tagged(other.Tagged),
      rare_(other.rare_ ? std::make_unique<TDirItemRare>(*other.rare_) : nullptr) {}

TDirItem& TDirItem::operator=(const TDirItem& other) {
  if (this != &other) {
    // The copy is made in full before anything is moved, so a failed allocation leaves this entry
    // as it was.
    TDirItem copy(other);
    *this = std::move(copy);
  }
  return *this;
}

// The getters return references, so entries without a side record share this one empty instance.
static const TDirItemRare& NoRare() {
  static const TDirItemRare none;
  return none;
}

TDirItemRare& TDirItem::Rare() {
  if (!rare_) rare_ = std::make_unique<TDirItemRare>();
  return *rare_;
}

const std::string& TDirItem::Comment() const { return rare_ ? rare_->Comment : NoRare().Comment; }
const std::wstring& TDirItem::SrcFileName() const { return rare_ ? rare_->SrcFileName : NoRare().SrcFileName; }

// The new tail is built in a vector of its own first, because Extras() only views the storage that
// SetTail replaces.
void TDirItem::AddExtraField(const TZipExtraFieldDataBlock& block) {
  const std::vector<uint8_t> bytes = Extras().With(block);
  Name.SetTail(bytes.data(), bytes.size());
}

void TDirItem::RemoveExtraFields(const std::function<bool(uint16_t headerID)>& drop) {
  if (Name.TailSize() == 0) return;
  const std::vector<uint8_t> bytes = Extras().Without(drop);
  if (bytes.size() != Name.TailSize()) Name.SetTail(bytes.data(), bytes.size());
}

// Clearing a comment that was never set allocates nothing; a side record that exists is kept, as
// it may hold the source path.
void TDirItem::SetComment(std::string comment) {
  if (comment.empty() && !rare_) return;
  Rare().Comment = std::move(comment);
}

void TDirItem::SetSrcFileName(std::wstring path) {
  if (path.empty() && !rare_) return;
  Rare().SrcFileName = std::move(path);
}

void TDirItem::SetLocalHeaderOffset(uint64_t offset, bool forceZip64) {
  Zip64ExtInfo.relOffsetLH = offset;
  // An offset equal to kEscape32 must go to the 64-bit field too, since LocalHeaderOffset() takes
  // that value as the sign to look there.
  if (offset >= kEscape32 || forceZip64) {
    CentralDir.relOffsetLH = kEscape32;
    bHugeFile = true;
  } else {
    CentralDir.relOffsetLH = static_cast<uint32_t>(offset);
  }
}

// Windows file names ignore case, so entries that differ only in case are one file there.
static wchar_t KeyChar(wchar_t c) {
#ifdef _WIN32
  return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
#else
  return c;
#endif
}

template <class A>
uint32_t TZipDirArray::Hash(const A& name) {
  // Characters pass through KeyChar here as in SameName, so names that compare equal also hash
  // alike.
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < name.size(); ++i) {
    h ^= static_cast<uint32_t>(KeyChar(name[i]));
    h *= 16777619u;
  }
  return h;
}

template <class A, class B>
bool TZipDirArray::SameName(const A& a, const B& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (KeyChar(a[i]) != KeyChar(b[i])) return false;
  return true;
}

uint32_t TZipDirArray::KeyHash(const std::wstring& name) { return Hash(name); }
bool TZipDirArray::SameKey(const std::wstring& a, const std::wstring& b) { return SameName(a, b); }

// The index is at most 70% full, in any size: a power of two would leave it up to twice as
// large as needed, 1 MiB for a hundred thousand entries.
static size_t NextSlot(size_t s, size_t size) { return s + 1 == size ? 0 : s + 1; }

void TZipDirArray::Insert(size_t position) {
  const size_t size = slots_.size();
  // Ends only because callers leave at least one slot free.
  for (size_t s = Hash(items_[position].Name) % size;; s = NextSlot(s, size)) {
    if (slots_[s] == 0) {
      slots_[s] = static_cast<uint32_t>(position + 1);
      return;
    }
    // The first of several equal names keeps the index, as a lookup finds it first.
    if (SameName(items_[slots_[s] - 1].Name, items_[position].Name)) return;
  }
}

void TZipDirArray::Add(TDirItem item) {
  items_.push_back(std::move(item));
  // With 16 slots the 11th entry still fits (110 against 112); the 12th (120) rebuilds the index
  // with 24.
  if (items_.size() * 10 > slots_.size() * 7) {
    Reindex();
  } else {
    Insert(items_.size() - 1);
  }
}

void TZipDirArray::Remove(size_t index) {
  items_.erase(items_.begin() + static_cast<long>(index));
  // Later entries moved down by one, so their stored positions are stale.
  Reindex();
}

void TZipDirArray::Truncate(size_t count) {
  if (count >= items_.size()) return;
  items_.erase(items_.begin() + static_cast<long>(count), items_.end());
  Reindex();
}

void TZipDirArray::Clear() {
  items_.clear();
  slots_.clear();
}

std::optional<size_t> TZipDirArray::Find(const std::wstring& name) const {
  // A list never filled has no slots, and the modulo below would divide by zero.
  if (slots_.empty()) return std::nullopt;
  const size_t size = slots_.size();
  for (size_t s = Hash(name) % size; slots_[s] != 0; s = NextSlot(s, size))
    if (SameName(items_[slots_[s] - 1].Name, name)) return slots_[s] - 1;
  return std::nullopt;
}

void TZipDirArray::Reindex() {
  slots_.assign(std::max<size_t>(16, items_.size() * 2), 0);
  // Ascending order lets the first of equal names win.
  for (size_t i = 0; i < items_.size(); ++i) Insert(i);
}

}  // namespace brv::zip
