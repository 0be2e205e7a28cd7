#include <cwctype>

#include "zip/zip_dir_item.hpp"

namespace brv::zip {

void TDirItem::SetLocalHeaderOffset(uint64_t offset, bool forceZip64) {
  Zip64ExtInfo.relOffsetLH = offset;
  if (offset >= kEscape32 || forceZip64) {
    CentralDir.relOffsetLH = kEscape32;
    bHugeFile = true;
  } else {
    CentralDir.relOffsetLH = static_cast<uint32_t>(offset);
  }
}

// Windows file names ignore case, so entries that differ only in case are one file there.
std::wstring TZipDirArray::Key(const std::wstring& name) {
  std::wstring key = name;
#ifdef _WIN32
  for (auto& c : key) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
#endif
  return key;
}

void TZipDirArray::Add(TDirItem item) {
  // The first of several equal names keeps the index, as a lookup finds it first.
  index_.emplace(Key(item.Name), items_.size());
  items_.push_back(std::move(item));
}

void TZipDirArray::Remove(size_t index) {
  items_.erase(items_.begin() + static_cast<long>(index));
  Reindex();
}

void TZipDirArray::Clear() {
  items_.clear();
  index_.clear();
}

long long TZipDirArray::Find(const std::wstring& name) const {
  auto it = index_.find(Key(name));
  return it == index_.end() ? -1 : static_cast<long long>(it->second);
}

void TZipDirArray::Reindex() {
  index_.clear();
  for (size_t i = 0; i < items_.size(); ++i) index_.emplace(Key(items_[i].Name), i);
}

}  // namespace brv::zip
