/*
 * Packs a string and a run of raw bytes into one heap block and finds both again by computing
 * offsets from the block's first word. Assign and SetTail go through Rebuild, which lays out a
 * fresh block instead of editing the old one, so a pointer from Tail is dead after the next
 * change. Integers and wide characters are moved with memcpy because they can lie at odd
 * addresses.
 */
#include "zip/compact_name.hpp"

#include <cstring>
#include <vector>

namespace brv::zip {
namespace {

constexpr uint16_t kWideBit = 0x8000;
constexpr uint16_t kLongLength = 0x7FFF;

uint16_t HeadWord(const uint8_t* block) {
  uint16_t h;
  std::memcpy(&h, block, sizeof h);
  return h;
}

}  // namespace

// Reads the block unchecked, so block_ must not be null. Characters start at offset 2 for a name
// of 5 and at offset 6 for one of 40000.
size_t TCompactName::HeadSize() const {
  return (HeadWord(block_) & kLongLength) == kLongLength ? 2 + sizeof(uint32_t) : 2;
}

bool TCompactName::IsWide() const { return block_ && (HeadWord(block_) & kWideBit) != 0; }

size_t TCompactName::size() const {
  if (!block_) return 0;
  const uint16_t h = HeadWord(block_) & kLongLength;
  if (h != kLongLength) return h;
  uint32_t length;
  std::memcpy(&length, block_ + 2, sizeof length);
  return length;
}

size_t TCompactName::TailSize() const {
  if (!block_) return 0;
  uint32_t n;
  std::memcpy(&n, Chars() + CharBytes(), sizeof n);
  return n;
}

const uint8_t* TCompactName::Tail() const { return block_ ? Chars() + CharBytes() + sizeof(uint32_t) : nullptr; }

TCompactName::TCompactName(const TCompactName& other) {
  if (!other.block_) return;
  const size_t bytes = other.HeadSize() + other.CharBytes() + sizeof(uint32_t) + other.TailSize();
  block_ = new uint8_t[bytes];
  std::memcpy(block_, other.block_, bytes);
}

TCompactName& TCompactName::operator=(const TCompactName& other) {
  if (this != &other) {
    // The copy is made first: if its allocation throws, this name keeps its old block.
    TCompactName copy(other);
    *this = std::move(copy);
  }
  return *this;
}

TCompactName& TCompactName::operator=(TCompactName&& other) noexcept {
  if (this != &other) {
    delete[] block_;
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

// Builds the whole new block before the old one is freed, so a throwing allocation changes nothing
// and `tail` may point into the current block. "ab" with 3 tail bytes takes 2 + 2 + 4 + 3 = 11
// bytes.
void TCompactName::Rebuild(const std::wstring& text, const uint8_t* tail, size_t tailSize) {
  uint8_t* next = nullptr;
  if (!text.empty() || tailSize > 0) {
    bool wide = false;
    // One character above 0xFF makes the whole name wide; there is no mixed form.
    for (wchar_t c : text)
      if (static_cast<uint32_t>(c) > 0xFF) wide = true;
    const size_t n = text.size();
    // A length of exactly 0x7FFF needs the long form too, since that value in the head word is the
    // marker.
    const size_t head = n >= kLongLength ? 2 + sizeof(uint32_t) : 2;
    const size_t chars = n * (wide ? sizeof(wchar_t) : 1);
    next = new uint8_t[head + chars + sizeof(uint32_t) + tailSize];
    const uint16_t h = static_cast<uint16_t>((wide ? kWideBit : 0) | (n >= kLongLength ? kLongLength : n));
    std::memcpy(next, &h, sizeof h);
    if (n >= kLongLength) {
      const uint32_t length = static_cast<uint32_t>(n);
      std::memcpy(next + 2, &length, sizeof length);
    }
    uint8_t* at = next + head;
    if (wide) {
      std::memcpy(at, text.data(), chars);
    } else {
      for (size_t i = 0; i < n; ++i) at[i] = static_cast<uint8_t>(text[i]);
    }
    at += chars;
    const uint32_t t = static_cast<uint32_t>(tailSize);
    std::memcpy(at, &t, sizeof t);
    if (tailSize) std::memcpy(at + sizeof t, tail, tailSize);
  }
  delete[] block_;
  block_ = next;
}

void TCompactName::Assign(const std::wstring& text) {
  // Nothing stays nothing, without an allocation. An empty name with a tail still needs a block.
  if (!block_ && text.empty()) return;
  const std::vector<uint8_t> tail(Tail(), Tail() + TailSize());
  Rebuild(text, tail.data(), tail.size());
}

void TCompactName::SetTail(const uint8_t* data, size_t size) {
  if (!block_ && size == 0) return;
  Rebuild(Wide(), data, size);
}

// `i` must be below size(); a null block has no valid index.
wchar_t TCompactName::operator[](size_t i) const {
  if (!IsWide()) return static_cast<wchar_t>(Chars()[i]);
  wchar_t c;
  std::memcpy(&c, Chars() + i * sizeof(wchar_t), sizeof c);
  return c;
}

std::wstring TCompactName::Wide() const {
  std::wstring text(size(), L'\0');
  if (IsWide()) {
    std::memcpy(text.data(), Chars(), text.size() * sizeof(wchar_t));
  } else {
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<wchar_t>(Chars()[i]);
  }
  return text;
}

// Compares characters, not blocks: tails are ignored, so equal names with different tails are
// equal.
bool operator==(const TCompactName& a, const TCompactName& b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

bool operator==(const TCompactName& a, const std::wstring& b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace brv::zip
