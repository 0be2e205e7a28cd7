#pragma once
// Ownership of GDI objects and memory device contexts used by the window layer.
#include <windows.h>

#include <memory>
#include <type_traits>

namespace brv::ui {

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const noexcept { ::DeleteObject(object); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;
using UniqueBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;
using UniqueRegion = std::unique_ptr<std::remove_pointer_t<HRGN>, GdiObjectDeleter>;

// A memory DC compatible with `reference`, holding one selected object until it goes.
class MemoryDc {
 public:
  explicit MemoryDc(HDC reference) : dc_(::CreateCompatibleDC(reference)) {}
  ~MemoryDc() {
    if (old_) ::SelectObject(dc_, old_);
    ::DeleteDC(dc_);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  void Select(HGDIOBJ object) {
    HGDIOBJ previous = ::SelectObject(dc_, object);
    if (!old_) old_ = previous;
  }
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

// Bitmap bytes stored as an RCDATA resource of the running program (a BMP file image);
// null when the resource is missing or not a bitmap.
UniqueBitmap LoadRcdataBitmap(const wchar_t* name);

SIZE BitmapSize(HBITMAP bitmap);

}  // namespace brv::ui
