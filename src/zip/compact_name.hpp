#pragma once
// An entry's stored name in the least memory it takes: one allocation holding a short length
// and the characters, one byte each when every one of them fits a byte. An archive of a
// hundred thousand small files keeps a hundred thousand names while it is open.
#include <cstddef>
#include <cstdint>
#include <string>

namespace brv::zip {

class TCompactName {
 public:
  TCompactName() = default;
  explicit TCompactName(const std::wstring& text) { Assign(text); }
  TCompactName(const TCompactName& other);
  TCompactName(TCompactName&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  TCompactName& operator=(const TCompactName& other);
  TCompactName& operator=(TCompactName&& other) noexcept;
  TCompactName& operator=(const std::wstring& text) {
    Assign(text);
    return *this;
  }
  ~TCompactName() { delete[] block_; }

  std::wstring Wide() const;
  operator std::wstring() const { return Wide(); }

  size_t size() const;
  bool empty() const { return block_ == nullptr; }
  wchar_t operator[](size_t i) const;
  wchar_t back() const { return (*this)[size() - 1]; }

  friend bool operator==(const TCompactName& a, const TCompactName& b);
  friend bool operator==(const TCompactName& a, const std::wstring& b);

 private:
  void Assign(const std::wstring& text);
  bool IsWide() const;
  size_t HeadSize() const;
  const uint8_t* Chars() const { return block_ + HeadSize(); }

  // Head: a 16-bit word, the top bit set for wchar_t-sized characters, the rest the length;
  // a length of 0x7FFF or more is written as 0x7FFF followed by 32 bits. Null when empty.
  uint8_t* block_ = nullptr;
};

}  // namespace brv::zip
