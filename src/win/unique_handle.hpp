#pragma once
// Owning wrappers for the system's handles, one traits struct per kind of handle.
#include <windows.h>
#include <oleauto.h>
#include <unknwn.h>

#include <string>
#include <utility>

namespace brv::win {

template <typename Traits>
class UniqueHandle {
 public:
  using pointer = typename Traits::pointer;

  UniqueHandle() noexcept = default;
  explicit UniqueHandle(pointer value) noexcept : value_(value) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    // `other` gives up its handle before the old one here is closed, so neither handle has two
    // owners.
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueHandle() { reset(); }

  pointer get() const noexcept { return value_; }
  explicit operator bool() const noexcept { return value_ != Traits::invalid(); }

  pointer release() noexcept { return std::exchange(value_, Traits::invalid()); }
  // `value` must not be the handle already held: it would be closed and still be kept.
  void reset(pointer value = Traits::invalid()) noexcept {
    // The member is changed before closing because a close can run other code, as DestroyWindow
    // does with window procedures; that code then finds no dying handle here.
    pointer old = std::exchange(value_, value);
    if (old != Traits::invalid()) Traits::close(old);
  }
  // For functions that return a handle through an out parameter.
  pointer* put() noexcept {
    // The callee overwrites the slot blindly, so a handle still held would leak without this.
    reset();
    return &value_;
  }

 private:
  pointer value_ = Traits::invalid();
};

struct KernelHandleTraits {
  using pointer = HANDLE;
  // For calls that report failure as null, such as CreateEventW. A failed CreateFileW result held
  // under these traits would test as valid.
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer h) noexcept { ::CloseHandle(h); }
};

// CreateFileW and friends report failure as INVALID_HANDLE_VALUE rather than null.
struct FileHandleTraits {
  using pointer = HANDLE;
  static pointer invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void close(pointer h) noexcept { ::CloseHandle(h); }
};

struct HkeyTraits {
  using pointer = HKEY;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer h) noexcept { ::RegCloseKey(h); }
};

struct FindHandleTraits {
  using pointer = HANDLE;
  static pointer invalid() noexcept { return INVALID_HANDLE_VALUE; }
  // Search handles need FindClose; CloseHandle does not accept them.
  static void close(pointer h) noexcept { ::FindClose(h); }
};

struct GdiObjectTraits {
  using pointer = HGDIOBJ;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer h) noexcept { ::DeleteObject(h); }
};

// GDI objects of one type (HFONT, HBITMAP, ...), released with DeleteObject.
template <typename Object>
struct TypedGdiObjectTraits {
  using pointer = Object;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer h) noexcept { ::DeleteObject(h); }
};

struct MemoryDcTraits {
  using pointer = HDC;
  static pointer invalid() noexcept { return nullptr; }
  // For contexts made with CreateCompatibleDC; one from GetDC has to go back through ReleaseDC.
  static void close(pointer h) noexcept { ::DeleteDC(h); }
};

struct WindowTraits {
  using pointer = HWND;
  static pointer invalid() noexcept { return nullptr; }
  // Windows lets only the creating thread destroy a window, so the owner must be reset or
  // destroyed on that thread.
  static void close(pointer h) noexcept { ::DestroyWindow(h); }
};

struct CoTaskMemTraits {
  using pointer = void*;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer p) noexcept { ::CoTaskMemFree(p); }
};

struct LocalMemTraits {
  using pointer = void*;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer p) noexcept { ::LocalFree(p); }
};

// Modules loaded with LoadLibrary(Ex), also those mapped only for their resources.
struct ModuleTraits {
  using pointer = HMODULE;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer h) noexcept { ::FreeLibrary(h); }
};

struct MenuTraits {
  using pointer = HMENU;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer h) noexcept { ::DestroyMenu(h); }
};

// Icons the program loaded or created itself; shared icons (LR_SHARED, LoadIcon) are not owned.
struct IconTraits {
  using pointer = HICON;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer h) noexcept { ::DestroyIcon(h); }
};

struct BstrTraits {
  using pointer = BSTR;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer s) noexcept { ::SysFreeString(s); }
};

// The ownership of a mutex that the calling thread holds, given back when it goes; the
// mutex's handle itself is a UniqueKernelHandle.
struct MutexOwnershipTraits {
  using pointer = HANDLE;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer h) noexcept { ::ReleaseMutex(h); }
};

using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;
using UniqueFileHandle = UniqueHandle<FileHandleTraits>;
using UniqueHkey = UniqueHandle<HkeyTraits>;
using UniqueFindHandle = UniqueHandle<FindHandleTraits>;
using UniqueGdiObject = UniqueHandle<GdiObjectTraits>;
using UniqueMemoryDc = UniqueHandle<MemoryDcTraits>;
using UniqueWindow = UniqueHandle<WindowTraits>;
using UniqueCoTaskMem = UniqueHandle<CoTaskMemTraits>;
using UniqueLocalMem = UniqueHandle<LocalMemTraits>;
using UniqueModule = UniqueHandle<ModuleTraits>;
using UniqueMenu = UniqueHandle<MenuTraits>;
using UniqueIcon = UniqueHandle<IconTraits>;
using UniqueBstr = UniqueHandle<BstrTraits>;
using MutexOwnership = UniqueHandle<MutexOwnershipTraits>;

inline UniqueBstr MakeBstr(const std::wstring& text) {
  return UniqueBstr(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}
inline std::wstring BstrText(BSTR text) { return text ? std::wstring(text, ::SysStringLen(text)) : std::wstring(); }

// Closes a file whose last writes the caller must know to have reached the system: false when
// the close itself failed, with the reason in GetLastError.
inline bool CloseReportingFailure(UniqueFileHandle& file) noexcept { return ::CloseHandle(file.release()) != 0; }

// The device context of a window's client area (or of the screen, for no window), for as long
// as the object lives.
class WindowDc {
 public:
  explicit WindowDc(HWND window) noexcept : window_(window), dc_(::GetDC(window)) {}
  ~WindowDc() {
    if (dc_) ::ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const noexcept { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The two handles CreateProcess hands back.
struct ProcessHandles {
  explicit ProcessHandles(const PROCESS_INFORMATION& info) noexcept : process(info.hProcess), thread(info.hThread) {}
  UniqueKernelHandle process;
  UniqueKernelHandle thread;
};

// Owning pointer to a COM interface.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  // The reference changes hands, so the count needs neither AddRef nor Release.
  ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      reset();
      ptr_ = std::exchange(other.ptr_, nullptr);
    }
    return *this;
  }
  ~ComPtr() { reset(); }

  Interface* get() const noexcept { return ptr_; }
  Interface* operator->() const noexcept { return ptr_; }
  explicit operator bool() const noexcept { return ptr_ != nullptr; }
  void reset() noexcept {
    // Cleared before Release, which may run the object's destructor and lead back here.
    if (ptr_) std::exchange(ptr_, nullptr)->Release();
  }
  Interface** put() noexcept {
    reset();
    return &ptr_;
  }
  void** put_void() noexcept { return reinterpret_cast<void**>(put()); }

  // Asks for another interface of the same object; empty when the object lacks it.
  template <typename Other>
  ComPtr<Other> query() const noexcept {
    ComPtr<Other> other;
    // QueryInterface adds a reference for the result, so both pointers release independently.
    if (ptr_) ptr_->QueryInterface(__uuidof(Other), other.put_void());
    return other;
  }

 private:
  Interface* ptr_ = nullptr;
};

// COM for the calling thread, for as long as the object lives.
class ComApartment {
 public:
  // S_FALSE, given when the thread already has COM in this mode, is a success too and needs its
  // own CoUninitialize. A thread set to the other mode gives an error, and then nothing is undone.
  ComApartment() noexcept : initialised_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  // Interfaces must be released first: declare the apartment before the ComPtr objects that depend
  // on it, and end it on the same thread.
  ~ComApartment() {
    if (initialised_) ::CoUninitialize();
  }

 private:
  bool initialised_;
};

}  // namespace brv::win
