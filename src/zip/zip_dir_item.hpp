#pragma once
// One entry of an open archive, and the entry list with its name index.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "zip/zip_events.hpp"
#include "zip/zip_records.hpp"

namespace brv::zip {

struct TDirItem {
  TZipCentralDir CentralDir;
  std::wstring Name;
  std::string Comment;
  std::vector<TZipExtraFieldDataBlock> ExtraFields;
  bool bHugeFile = false;
  TZip64ExtendedInfo Zip64ExtInfo;
  bool Modified = false;
  bool Tagged = false;
  std::wstring SrcFileName;
  uint16_t CompressionMethod = 0;
  int CompressionMode = 0;
  TZipProcessOperation Operation = TZipProcessOperation::poAdd;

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
};

// Entries in archive order, with a case-insensitive index from name to position.
class TZipDirArray {
 public:
  size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  TDirItem& operator[](size_t i) { return items_[i]; }
  const TDirItem& operator[](size_t i) const { return items_[i]; }
  std::vector<TDirItem>::iterator begin() { return items_.begin(); }
  std::vector<TDirItem>::iterator end() { return items_.end(); }
  std::vector<TDirItem>::const_iterator begin() const { return items_.begin(); }
  std::vector<TDirItem>::const_iterator end() const { return items_.end(); }

  void Add(TDirItem item);
  void Remove(size_t index);
  void Clear();
  // Position of the entry with that name, or -1.
  long long Find(const std::wstring& name) const;

 private:
  static std::wstring Key(const std::wstring& name);
  void Reindex();
  std::vector<TDirItem> items_;
  std::unordered_map<std::wstring, size_t> index_;
};

}  // namespace brv::zip
