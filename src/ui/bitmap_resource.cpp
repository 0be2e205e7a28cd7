#include "ui/gdi.hpp"

namespace brv::ui {

UniqueBitmap LoadRcdataBitmap(const wchar_t* name) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC found = ::FindResourceW(module, name, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!found) return {};
  HGLOBAL loaded = ::LoadResource(module, found);
  const auto* bytes = static_cast<const BYTE*>(::LockResource(loaded));
  const DWORD size = ::SizeofResource(module, found);
  if (!bytes || size < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return {};
  const auto* file = reinterpret_cast<const BITMAPFILEHEADER*>(bytes);
  if (file->bfType != 0x4D42 || file->bfOffBits >= size) return {};
  const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes + sizeof(BITMAPFILEHEADER));
  const win::WindowDc screen(nullptr);
  return UniqueBitmap(
      ::CreateDIBitmap(screen.get(), &info->bmiHeader, CBM_INIT, bytes + file->bfOffBits, info, DIB_RGB_COLORS));
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  // A null or unreadable handle yields 0 by 0.
  if (!bitmap || !::GetObjectW(bitmap, sizeof info, &info)) return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

}  // namespace brv::ui
