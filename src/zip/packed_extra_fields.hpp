#pragma once
// An entry's extra fields, other than Zip64 and the engine's Unicode name field, held as the
// bytes they take in a central header (ID, size, data, for each). Nearly every member carries
// its reuse record here, so a list of blocks each with its own vector would cost several times
// the bytes themselves.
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

// A view of such bytes, which someone else holds.
class TPackedExtraFields {
 public:
  TPackedExtraFields(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  bool Empty() const { return size_ == 0; }
  size_t Count() const;
  // The bytes the fields take in a header, their 4-byte heads included.
  size_t Bytes() const { return size_; }
  // Calls `visit` for each field in order.
  void ForEach(const std::function<void(const TExtraFieldView&)>& visit) const;
  std::vector<TZipExtraFieldDataBlock> Blocks() const;

  // The bytes with one more field behind them; its data is cut to 0xFFFF bytes, as its size
  // field allows.
  std::vector<uint8_t> With(const TZipExtraFieldDataBlock& block) const;
  // The bytes without the fields that `drop` names.
  std::vector<uint8_t> Without(const std::function<bool(uint16_t headerID)>& drop) const;

 private:
  const uint8_t* bytes_;
  size_t size_;
};

}  // namespace brv::zip
