#pragma once
// One entry of an open archive, and the entry list with its name index.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zip/compact_name.hpp"
#include "zip/packed_extra_fields.hpp"
#include "zip/zip_events.hpp"
#include "zip/zip_records.hpp"

namespace brv::zip {

// What few entries carry: a comment, a source path that is not simply the base folder joined
// with the stored name. Kept apart so that a plain entry stays small.
struct TDirItemRare {
  std::string Comment;
  std::wstring SrcFileName;
};

struct TDirItem {
  TDirItem() = default;
  TDirItem(const TDirItem& other);
  TDirItem& operator=(const TDirItem& other);
  TDirItem(TDirItem&&) noexcept = default;
  TDirItem& operator=(TDirItem&&) noexcept = default;

  // The members are ordered so that no padding falls between them: an open archive holds one
  // entry per file, a hundred thousand of them for a large mail folder.
  TZipCentralDir CentralDir;
  TZip64ExtendedInfo Zip64ExtInfo;
  TCompactName Name;
  // Where among the extra fields the engine's Unicode name field goes (it is built from Name
  // when the directory is written); -1: the entry has none.
  int16_t UnicodeFieldAt = -1;
  uint16_t CompressionMethod = 0;
  int8_t CompressionMode = 0;
  TZipProcessOperation Operation = TZipProcessOperation::poAdd;
  bool bHugeFile : 1 = false;
  bool Modified : 1 = false;
  bool Tagged : 1 = false;

  const std::string& Comment() const;
  // Extra fields other than Zip64 and the engine's own Unicode name field.
  // They are held behind the name, in its allocation.
  TPackedExtraFields Extras() const { return {Name.Tail(), Name.TailSize()}; }
  std::vector<TZipExtraFieldDataBlock> ExtraFields() const { return Extras().Blocks(); }
  void AddExtraField(const TZipExtraFieldDataBlock& block);
  void RemoveExtraFields(const std::function<bool(uint16_t headerID)>& drop);
  void SetComment(std::string comment);
  // The source path when it was recorded; empty when it is the base folder joined with the name.
  const std::wstring& SrcFileName() const;
  void SetSrcFileName(std::wstring path);

  // The 64-bit values, whichever field holds them.
  uint64_t UncompressedSize() const {
    return CentralDir.unCompSize == kEscape32 ? Zip64ExtInfo.uncompSize : CentralDir.unCompSize;
  }
  uint64_t CompressedSize() const {
    return CentralDir.compSize == kEscape32 ? Zip64ExtInfo.compSize : CentralDir.compSize;
  }
  uint64_t LocalHeaderOffset() const {
    return CentralDir.relOffsetLH == kEscape32 ? Zip64ExtInfo.relOffsetLH : CentralDir.relOffsetLH;
  }
  void SetLocalHeaderOffset(uint64_t offset, bool forceZip64 = false);
  bool IsFolder() const {
    return (CentralDir.externalAttr & 0x10) != 0 || (!Name.empty() && Name.back() == L'/');
  }

 private:
  TDirItemRare& Rare();
  std::unique_ptr<TDirItemRare> rare_;
};

// Entries in archive order, with an index from name to position that ignores case on Windows.
// A deque, so that growing the list never copies it.
class TZipDirArray {
 public:
  using Items = std::deque<TDirItem>;
  size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  TDirItem& operator[](size_t i) { return items_[i]; }
  const TDirItem& operator[](size_t i) const { return items_[i]; }
  Items::iterator begin() { return items_.begin(); }
  Items::iterator end() { return items_.end(); }
  Items::const_iterator begin() const { return items_.begin(); }
  Items::const_iterator end() const { return items_.end(); }

  void Add(TDirItem item);
  void Remove(size_t index);
  // Drops every entry from `count` on.
  void Truncate(size_t count);
  void Clear();
  // Position of the first entry with that name.
  std::optional<size_t> Find(const std::wstring& name) const;
  // Builds the index again, after names were changed in place.
  void Reindex();
  // The index's rule for names: its hash, and whether two names are one.
  static uint32_t KeyHash(const std::wstring& name);
  static bool SameKey(const std::wstring& a, const std::wstring& b);

 private:
  template <class A>
  static uint32_t Hash(const A& name);
  template <class A, class B>
  static bool SameName(const A& a, const B& b);
  void Insert(size_t position);
  Items items_;
  std::vector<uint32_t> slots_;  // position + 1 of an entry, 0 for a free slot
};

}  // namespace brv::zip
