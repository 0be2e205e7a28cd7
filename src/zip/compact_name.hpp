#pragma once
// An entry's stored name in the least memory it takes: one allocation holding a short length
// and the characters, one byte each when every one of them fits a byte. An archive of a
// hundred thousand small files keeps a hundred thousand names while it is open. The same
// allocation carries the entry's other variable bytes behind the name (its extra fields), so
// that an entry costs one allocation, not two.
#include <cstddef>
#include <cstdint>
#include <string>

namespace brv::zip {

class TCompactName {
 public:
  TCompactName() = default;
  explicit TCompactName(const std::wstring& text) { Assign(text); }
  // Copies and moves take the bytes behind the name along.
  TCompactName(const TCompactName& other);
  TCompactName(TCompactName&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  TCompactName& operator=(const TCompactName& other);
  TCompactName& operator=(TCompactName&& other) noexcept;
  // A new name keeps the bytes behind the old one.
  TCompactName& operator=(const std::wstring& text) {
    Assign(text);
    return *this;
  }
  ~TCompactName() { delete[] block_; }

  std::wstring Wide() const;
  operator std::wstring() const { return Wide(); }

  size_t size() const;
  bool empty() const { return size() == 0; }
  wchar_t operator[](size_t i) const;
  wchar_t back() const { return (*this)[size() - 1]; }

  friend bool operator==(const TCompactName& a, const TCompactName& b);
  friend bool operator==(const TCompactName& a, const std::wstring& b);

  // The bytes behind the name.
  const uint8_t* Tail() const;
  size_t TailSize() const;
  void SetTail(const uint8_t* data, size_t size);

 private:
  void Rebuild(const std::wstring& text, const uint8_t* tail, size_t tailSize);
  void Assign(const std::wstring& text);
  size_t CharBytes() const { return size() * (IsWide() ? sizeof(wchar_t) : 1); }
  bool IsWide() const;
  size_t HeadSize() const;
  const uint8_t* Chars() const { return block_ + HeadSize(); }

  // Head: a 16-bit word, the top bit set for wchar_t-sized characters, the rest the length;
  // a length of 0x7FFF or more is written as 0x7FFF followed by 32 bits. Then the characters,
  // then the 32-bit length of the tail and the tail. Null when the name and the tail are empty.
  uint8_t* block_ = nullptr;
};

}  // namespace brv::zip
