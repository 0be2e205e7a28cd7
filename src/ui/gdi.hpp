#pragma once
// Ownership of GDI objects and memory device contexts used by the window layer.
#include <windows.h>

#include "win/unique_handle.hpp"

namespace brv::ui {

using UniqueFont = win::UniqueHandle<win::TypedGdiObjectTraits<HFONT>>;
using UniqueBitmap = win::UniqueHandle<win::TypedGdiObjectTraits<HBITMAP>>;
using UniqueBrush = win::UniqueHandle<win::TypedGdiObjectTraits<HBRUSH>>;
using UniqueRegion = win::UniqueHandle<win::TypedGdiObjectTraits<HRGN>>;

// A memory DC compatible with `reference`, holding one selected object until it goes.
class MemoryDc {
 public:
  explicit MemoryDc(HDC reference) : dc_(::CreateCompatibleDC(reference)) {}
  ~MemoryDc() {
    if (old_) ::SelectObject(dc_.get(), old_);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  void Select(HGDIOBJ object) {
    HGDIOBJ previous = ::SelectObject(dc_.get(), object);
    if (!old_) old_ = previous;
  }
  HDC get() const { return dc_.get(); }

 private:
  win::UniqueMemoryDc dc_;
  HGDIOBJ old_ = nullptr;
};

// Bitmap bytes stored as an RCDATA resource of the running program (a BMP file image);
// null when the resource is missing or not a bitmap.
UniqueBitmap LoadRcdataBitmap(const wchar_t* name);

SIZE BitmapSize(HBITMAP bitmap);

}  // namespace brv::ui
