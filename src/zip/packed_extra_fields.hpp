#pragma once
// An entry's extra fields, other than Zip64 and the engine's Unicode name field, held as the
// bytes they take in a central header (ID, size, data, for each) in one allocation. Nearly
// every member carries its reuse record here, so a list of blocks each with its own vector
// would cost several times the bytes themselves.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "zip/zip_records.hpp"

namespace brv::zip {

struct TExtraFieldView {
  uint16_t headerID = 0;
  const uint8_t* data = nullptr;
  uint16_t size = 0;
};

class TPackedExtraFields {
 public:
  TPackedExtraFields() = default;
  TPackedExtraFields(const TPackedExtraFields& other);
  TPackedExtraFields(TPackedExtraFields&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  TPackedExtraFields& operator=(const TPackedExtraFields& other);
  TPackedExtraFields& operator=(TPackedExtraFields&& other) noexcept;
  ~TPackedExtraFields() { delete[] block_; }

  bool Empty() const { return block_ == nullptr; }
  size_t Count() const;
  // The bytes the fields take in a header, their 4-byte heads included.
  size_t Bytes() const;
  // Calls `visit` for each field in order.
  void ForEach(const std::function<void(const TExtraFieldView&)>& visit) const;
  std::vector<TZipExtraFieldDataBlock> Blocks() const;

  // A field's data is at most 0xFFFF bytes, as its size field allows.
  void Add(uint16_t headerID, const uint8_t* data, size_t size);
  void Add(const TZipExtraFieldDataBlock& block) { Add(block.headerID, block.pData.data(), block.pData.size()); }
  void RemoveIf(const std::function<bool(uint16_t headerID)>& drop);

 private:
  // Head: the 32-bit length of what follows. Null when there is no field.
  uint8_t* block_ = nullptr;
};

}  // namespace brv::zip
