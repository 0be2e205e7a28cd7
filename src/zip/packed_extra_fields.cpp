#include "zip/packed_extra_fields.hpp"

#include <algorithm>

namespace brv::zip {
namespace {

uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Append(std::vector<uint8_t>& out, uint16_t headerID, const uint8_t* data, size_t size) {
  size = std::min<size_t>(size, 0xFFFF);
  out.push_back(static_cast<uint8_t>(headerID));
  out.push_back(static_cast<uint8_t>(headerID >> 8));
  out.push_back(static_cast<uint8_t>(size));
  out.push_back(static_cast<uint8_t>(size >> 8));
  out.insert(out.end(), data, data + size);
}

}  // namespace

void TPackedExtraFields::ForEach(const std::function<void(const TExtraFieldView&)>& visit) const {
  for (size_t at = 0; at + 4 <= size_;) {
    const uint8_t* p = bytes_ + at;
    TExtraFieldView view{U16At(p), p + 4, U16At(p + 2)};
    visit(view);
    at += 4 + view.size;
  }
}

size_t TPackedExtraFields::Count() const {
  size_t n = 0;
  ForEach([&n](const TExtraFieldView&) { ++n; });
  return n;
}

std::vector<TZipExtraFieldDataBlock> TPackedExtraFields::Blocks() const {
  std::vector<TZipExtraFieldDataBlock> blocks;
  ForEach([&blocks](const TExtraFieldView& f) {
    TZipExtraFieldDataBlock b;
    b.headerID = f.headerID;
    b.dataSize = f.size;
    b.pData.assign(f.data, f.data + f.size);
    blocks.push_back(std::move(b));
  });
  return blocks;
}

std::vector<uint8_t> TPackedExtraFields::With(const TZipExtraFieldDataBlock& block) const {
  std::vector<uint8_t> out;
  out.reserve(size_ + 4 + block.pData.size());
  out.assign(bytes_, bytes_ + size_);
  Append(out, block.headerID, block.pData.data(), block.pData.size());
  return out;
}

std::vector<uint8_t> TPackedExtraFields::Without(const std::function<bool(uint16_t headerID)>& drop) const {
  std::vector<uint8_t> out;
  ForEach([&](const TExtraFieldView& f) {
    if (!drop(f.headerID)) Append(out, f.headerID, f.data, f.size);
  });
  return out;
}

}  // namespace brv::zip
