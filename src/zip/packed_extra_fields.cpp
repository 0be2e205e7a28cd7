#include "zip/packed_extra_fields.hpp"

#include <cstring>

namespace brv::zip {
namespace {

constexpr size_t kHead = sizeof(uint32_t);

uint32_t LengthOf(const uint8_t* block) {
  uint32_t n = 0;
  if (block) std::memcpy(&n, block, sizeof n);
  return n;
}

uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

TPackedExtraFields::TPackedExtraFields(const TPackedExtraFields& other) {
  if (!other.block_) return;
  const size_t bytes = kHead + LengthOf(other.block_);
  block_ = new uint8_t[bytes];
  std::memcpy(block_, other.block_, bytes);
}

TPackedExtraFields& TPackedExtraFields::operator=(const TPackedExtraFields& other) {
  if (this != &other) {
    TPackedExtraFields copy(other);
    *this = std::move(copy);
  }
  return *this;
}

TPackedExtraFields& TPackedExtraFields::operator=(TPackedExtraFields&& other) noexcept {
  if (this != &other) {
    delete[] block_;
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

size_t TPackedExtraFields::Bytes() const { return LengthOf(block_); }

void TPackedExtraFields::ForEach(const std::function<void(const TExtraFieldView&)>& visit) const {
  const size_t length = LengthOf(block_);
  for (size_t at = 0; at + 4 <= length;) {
    const uint8_t* p = block_ + kHead + at;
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

void TPackedExtraFields::Add(uint16_t headerID, const uint8_t* data, size_t size) {
  if (size > 0xFFFF) size = 0xFFFF;
  const size_t old = LengthOf(block_);
  const size_t length = old + 4 + size;
  uint8_t* next = new uint8_t[kHead + length];
  const uint32_t head = static_cast<uint32_t>(length);
  std::memcpy(next, &head, sizeof head);
  if (old) std::memcpy(next + kHead, block_ + kHead, old);
  uint8_t* p = next + kHead + old;
  p[0] = static_cast<uint8_t>(headerID);
  p[1] = static_cast<uint8_t>(headerID >> 8);
  p[2] = static_cast<uint8_t>(size);
  p[3] = static_cast<uint8_t>(size >> 8);
  if (size) std::memcpy(p + 4, data, size);
  delete[] block_;
  block_ = next;
}

void TPackedExtraFields::RemoveIf(const std::function<bool(uint16_t headerID)>& drop) {
  TPackedExtraFields kept;
  bool dropped = false;
  ForEach([&](const TExtraFieldView& f) {
    if (drop(f.headerID)) {
      dropped = true;
    } else {
      kept.Add(f.headerID, f.data, f.size);
    }
  });
  if (dropped) *this = std::move(kept);
}

}  // namespace brv::zip
